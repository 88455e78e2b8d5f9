#include "battle/UnitLook.h"

#include <algorithm>
#include <cmath>

namespace Vantor {

void UnitLook::SetAllMaterials(const UnitMaterial& material) {
    for (UnitMaterial& slot : mMaterials)
        slot = material;
}

bool UnitLook::IsDimmed() const {
    return std::any_of(mMaterials.begin(), mMaterials.end(), [](const UnitMaterial& m) { return m.mIsDim; });
}

float UnitLook::LevelScale() const {
    return std::pow(1.08f, static_cast<float>(std::max(mLevel, 1) - 1));
}

UnitMaterial UnitLook::BodyMaterial(UnitColorScheme scheme) {
    switch (scheme) {
        case UnitColorScheme::Player:
            return {"PlayerBody", platform::Color::FromRgb(0x2f8fd8)};
        case UnitColorScheme::Enemy:
            return {"EnemyBody", platform::Color::FromRgb(0xe0563b)};
        case UnitColorScheme::Boss:
            return {"BossBody", platform::Color::FromRgb(0xb8332a)};
        case UnitColorScheme::Bonus:
            return {"BonusBody", platform::Color::FromRgb(0xf2c230)};
    }
    return {"PlayerBody", platform::Color::FromRgb(0x2f8fd8)};
}

UnitMaterial UnitLook::TrimMaterial(int level) {
    if (level >= 6) return {"TrimRed", platform::Color::FromRgb(0xd0202a)};
    if (level >= 4) return {"TrimGold", platform::Color::FromRgb(0xe8b923)};
    if (level == 3) return {"TrimSilver", platform::Color::FromRgb(0xc0c6cc)};
    return {"TrimBronze", platform::Color::FromRgb(0xb0703a)};
}

UnitMaterial UnitLook::DimMaterial() {
    return {"Dim", platform::Color::FromRgb(0x5a5f66), true};
}

UnitMaterial UnitLook::DeadMaterial() {
    return {"Dead", platform::Color::FromRgb(0x7a7a7a)};
}

std::vector<UnitMaterial> UnitLook::DefaultMaterials(UnitColorScheme scheme, int level) {
    return {BodyMaterial(scheme), TrimMaterial(level)};
}

const char* UnitLook::SchemeName(UnitColorScheme scheme) {
    switch (scheme) {
        case UnitColorScheme::Player:
            return "Player";
        case UnitColorScheme::Enemy:
            return "Enemy";
        case UnitColorScheme::Boss:
            return "Boss";
        case UnitColorScheme::Bonus:
            return "Bonus";
    }
    return "Player";
}

void UnitLook::Awake() {
    if (mMaterials.empty()) mMaterials = DefaultMaterials(mScheme, mLevel);
}

}  // namespace Vantor
