#pragma once

#include "battle/UnitLook.h"
#include "platform/kernel/Component.h"

#include <vector>

namespace Vantor {

/// The colour registry of the battle: the material of the dots the player's units leave where they die,
/// the enemy dots by the battle table's enemy colour (one entry per chapter), and the enemy body materials.
///
/// One instance, `mInstance`, from Awake to OnDestroy.
class ColorManager : public platform::ComponentT<ColorManager> {
public:
    static ColorManager* mInstance;

    UnitMaterial mPlayerDotMaterial = PlayerDot();
    /// Indexed by `BattleTable.mEnemyColor` (the chapter index 0 to 4).
    std::vector<UnitMaterial> mEnemyDotMaterial = EnemyDots();
    /// Enemy body tints, by the same index.
    std::vector<UnitMaterial> mEnemyMaterial = EnemyBodies();

    /// The enemy dot for `enemy_color`; an index outside the list (a battle table not prepared yet, -1) is
    /// logged and gets the first entry.
    const UnitMaterial& EnemyDotMaterial(int enemy_color) const;

    static UnitMaterial PlayerDot();
    static std::vector<UnitMaterial> EnemyDots();
    static std::vector<UnitMaterial> EnemyBodies();

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Vantor
