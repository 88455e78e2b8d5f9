#pragma once

#include "battle/RobotUnitType.h"
#include "platform/kernel/Color.h"
#include "platform/kernel/Component.h"

#include <cstddef>
#include <string>
#include <vector>

namespace Vantor {

/// One material slot of a unit's mesh, by value: the renderer draws the slot in `mColor`, desaturated
/// and darkened when `mIsDim` is set (the grid's "cannot merge with the held team" look).
struct UnitMaterial {
    std::string mName;
    platform::Color mColor;
    bool mIsDim = false;
    bool operator==(const UnitMaterial&) const = default;
};

/// Which side's colours a unit wears.
enum class UnitColorScheme { Player = 0, Enemy = 1, Boss = 2, Bonus = 3 };

/// What the renderer needs to draw one unit: silhouette (kind), level (size, trim, extra detail), side
/// colours and the material slots the game swaps (dimming on the grid, the corpse's grey). It is the
/// unit's `mRenderer`. Slot 0 is the body, slot 1 the level trim.
class UnitLook : public platform::ComponentT<UnitLook> {
public:
    UnitColorScheme mScheme = UnitColorScheme::Player;
    RobotUnitType mKind = RobotUnitType::StickMan;
    int mLevel = 1;
    /// The material slots; left empty in a template, they get the scheme's body and the level's trim.
    std::vector<UnitMaterial> mMaterials;

    const std::vector<UnitMaterial>& materials() const { return mMaterials; }
    void SetMaterials(std::vector<UnitMaterial> materials) { mMaterials = std::move(materials); }
    /// Every slot gets `material`.
    void SetAllMaterials(const UnitMaterial& material);
    /// True while any slot holds a dimming material.
    bool IsDimmed() const;
    /// Scale factor of the model for its level: +8 % a level above 1.
    float LevelScale() const;

    static UnitMaterial BodyMaterial(UnitColorScheme scheme);
    /// Bronze for levels 1-2, silver 3, gold 4-5, red for 6 and above.
    static UnitMaterial TrimMaterial(int level);
    /// The grid's dimming material (`materialTm_PlanB`).
    static UnitMaterial DimMaterial();
    /// The corpse's material (`DeadMat`).
    static UnitMaterial DeadMaterial();
    static std::vector<UnitMaterial> DefaultMaterials(UnitColorScheme scheme, int level);
    static const char* SchemeName(UnitColorScheme scheme);

    void Awake() override;
};

}  // namespace Vantor
