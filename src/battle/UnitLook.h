#pragma once

#include "battle/RobotUnitType.h"
#include "platform/kernel/Color.h"
#include "platform/kernel/Component.h"
#include "platform/kernel/Ref.h"
#include "platform/render/ModelRenderer.h"

#include <cstddef>
#include <string>
#include <vector>

namespace Vantor {

class RobotBase;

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
///
/// It draws through a platform ModelRenderer on the same object (added at Awake when the object has
/// none) and keeps it in step whenever the look changes: the model named after the kind, the slots'
/// colours, the level's details, dimmed while a slot dims, greyed once the unit lies dead. The level's
/// growth is the object's own scale (the templates carry it, so the colliders grow too).
///
/// The look changes only through its setters and the unit's death (which syncs it), so nothing runs per
/// frame: four hundred units in a fight would otherwise rewrite an unchanged renderer every frame.
class UnitLook : public platform::ComponentT<UnitLook> {
public:
    UnitLook() = default;
    /// Copies the look; the copy finds or adds its own renderer.
    UnitLook(const UnitLook& other)
        : ComponentT(other),
          mScheme(other.mScheme),
          mKind(other.mKind),
          mLevel(other.mLevel),
          mMaterials(other.mMaterials) {}

    UnitColorScheme mScheme = UnitColorScheme::Player;
    RobotUnitType mKind = RobotUnitType::StickMan;
    int mLevel = 1;
    /// The material slots; left empty in a template, they get the scheme's body and the level's trim.
    std::vector<UnitMaterial> mMaterials;

    const std::vector<UnitMaterial>& materials() const { return mMaterials; }
    /// Replaces the slots and syncs the renderer.
    void SetMaterials(std::vector<UnitMaterial> materials);
    /// Every slot gets `material`; syncs the renderer.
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
    static const UnitMaterial& DeadMaterial();
    static std::vector<UnitMaterial> DefaultMaterials(UnitColorScheme scheme, int level);
    static const char* SchemeName(UnitColorScheme scheme);

    /// The library model of a kind ("Officer", "Giant", "Dog", ...); "" for `boss`, whose model is the
    /// boss's own.
    static const char* KindModel(RobotUnitType kind);
    /// The model this unit is drawn with: the bonus target's, a boss's by its class (read from its
    /// animator's controller "Boss_<Class>"), else its kind's.
    std::string ModelName() const;
    /// Flashes the model white for a tenth of a second (a hit).
    void Flash();
    /// The renderer kept in step (null before Awake).
    platform::ModelRenderer* modelRenderer() const { return mModelRenderer.get(); }
    /// Pushes the look to the renderer now (the setters do; so does the unit's death). Call it after
    /// writing the public fields directly.
    void SyncRenderer();

    void Awake() override;
    void Start() override;

private:
    platform::Ref<platform::ModelRenderer> mModelRenderer;
    /// The unit on the same object, if any: its death greys the look.
    platform::Ref<RobotBase> mUnit;
};

}  // namespace Vantor
