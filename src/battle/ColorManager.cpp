/*
 * Supplies the fixed colour tables of the battle and keeps the pointer to the registry in use. The
 * static tables are the starting values of the instance's members, while EnemyDotMaterial reads
 * the instance's own list, so a list changed on the component takes effect there.
 */
#include "battle/ColorManager.h"

#include "platform/kernel/GameObject.h"
#include "platform/kernel/Log.h"

namespace Vantor {

ColorManager* ColorManager::mInstance = nullptr;

using platform::Color;

UnitMaterial ColorManager::PlayerDot() {
    return {"PlayerDot", Color::FromRgb(0x1d3a5c)};
}

std::vector<UnitMaterial> ColorManager::EnemyDots() {
    // Dark tints of each chapter's stage, so a dot reads on its ground: meadow, sand, snow, lava, street.
    return {{"EnemyDot_01", Color::FromRgb(0x5c1d16)},
            {"EnemyDot_02", Color::FromRgb(0x6b3414)},
            {"EnemyDot_03", Color::FromRgb(0x5a1f3c)},
            {"EnemyDot_04", Color::FromRgb(0x2a1a12)},
            {"EnemyDot_05", Color::FromRgb(0x4a1c1c)}};
}

std::vector<UnitMaterial> ColorManager::EnemyBodies() {
    return {{"EnemyBody_01", Color::FromRgb(0xe0563b)},
            {"EnemyBody_02", Color::FromRgb(0xe07a2e)},
            {"EnemyBody_03", Color::FromRgb(0xd0445e)},
            {"EnemyBody_04", Color::FromRgb(0xc93c1e)},
            {"EnemyBody_05", Color::FromRgb(0xd9503f)}};
}

// The reference points into this registry, so it holds while the registry lives and its list is
// unchanged.
const UnitMaterial& ColorManager::EnemyDotMaterial(int enemy_color) const {
    if (mEnemyDotMaterial.empty()) {
        platform::Log::Error("ColorManager: no enemy dot materials; the player's dot stands in");
        return mPlayerDotMaterial;
    }
    // With five entries, 0 to 4 pass, while -1 and 5 get the first. The cast below would turn -1
    // into a huge index.
    if (enemy_color < 0 || enemy_color >= static_cast<int>(mEnemyDotMaterial.size())) {
        platform::Log::Warning(
            "ColorManager: enemy colour {} is outside the {} dot materials; the first is used", enemy_color,
            mEnemyDotMaterial.size());
        return mEnemyDotMaterial.front();
    }
    return mEnemyDotMaterial[static_cast<size_t>(enemy_color)];
}

void ColorManager::Awake() {
    if (mInstance && mInstance != this)
        platform::Log::Warning("ColorManager: a second registry on '{}' replaces the one in use",
                               gameObject().name());
    mInstance = this;
}

void ColorManager::OnDestroy() {
    // A registry that was replaced must not clear the pointer of its successor.
    if (mInstance == this) mInstance = nullptr;
}

}  // namespace Vantor
