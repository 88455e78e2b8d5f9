/*
 * Chooses the colours and the model of a unit and hands them to a ModelRenderer on the same
 * object. Awake fills in missing materials, finds or adds the renderer, sets the model and syncs;
 * Start looks for the unit again if needed and syncs once more. The material setters change
 * mMaterials and then go through SyncRenderer, where colours, level, dimming and greying are
 * written. The model is set in Awake alone, so a later change of mScheme or mKind followed by a
 * sync does not swap it.
 */
#include "battle/UnitLook.h"

#include "battle/RobotBase.h"
#include "battle/RobotShadow.h"
#include "platform/anim/Animator.h"
#include "platform/kernel/GameObject.h"
#include "platform/render/ModelRenderer.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace Vantor {

void UnitLook::SetMaterials(std::vector<UnitMaterial> materials) {
    mMaterials = std::move(materials);
    SyncRenderer();
}

void UnitLook::SetAllMaterials(const UnitMaterial& material) {
    // Overwrites the slots that exist and adds none, so an empty list stays empty.
    for (UnitMaterial& slot : mMaterials)
        slot = material;
    SyncRenderer();
}

bool UnitLook::IsDimmed() const {
    return std::any_of(mMaterials.begin(), mMaterials.end(), [](const UnitMaterial& m) { return m.mIsDim; });
}

float UnitLook::LevelScale() const {
    // Level 3 gives 1.08 squared, about 1.166. Levels below 1 count as 1 and give a factor of 1.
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
    // Reached only by a value outside the enum, which then wears the player's colours.
    return {"PlayerBody", platform::Color::FromRgb(0x2f8fd8)};
}

UnitMaterial UnitLook::TrimMaterial(int level) {
    // Tested from the highest level down, so the first match wins: level 5 fails the first test
    // and gets gold. Zero and negative levels end up bronze.
    if (level >= 6) return {"TrimRed", platform::Color::FromRgb(0xd0202a)};
    if (level >= 4) return {"TrimGold", platform::Color::FromRgb(0xe8b923)};
    if (level == 3) return {"TrimSilver", platform::Color::FromRgb(0xc0c6cc)};
    return {"TrimBronze", platform::Color::FromRgb(0xb0703a)};
}

UnitMaterial UnitLook::DimMaterial() {
    // The flag is what IsDimmed and SyncRenderer act on; this colour is not passed to the
    // renderer.
    return {"Dim", platform::Color::FromRgb(0x5a5f66), true};
}

const UnitMaterial& UnitLook::DeadMaterial() {
    // Built once on first use, so the returned reference stays valid. SyncRenderer recognises a
    // dead slot by this name, not by its colour.
    static const UnitMaterial dead{"Dead", platform::Color::FromRgb(0x7a7a7a)};
    return dead;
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

const char* UnitLook::KindModel(RobotUnitType kind) {
    switch (kind) {
        case RobotUnitType::Officer:
            return "Officer";
        case RobotUnitType::ChairThrower:
            return "ChairThrower";
        case RobotUnitType::Fatty:
            return "Giant";
        case RobotUnitType::StickMan:
            return "StickMan";
        case RobotUnitType::spear:
            return "Dog";
        case RobotUnitType::bomber:
            return "Bomber";
        case RobotUnitType::magic:
            return "Magic";
        case RobotUnitType::boss:
            return "";
    }
    return "";
}

std::string UnitLook::ModelName() const {
    // Checked before the kind, so a boss in the bonus scheme gets this model too.
    if (mScheme == UnitColorScheme::Bonus) return "AwardBoss";
    if (mKind != RobotUnitType::boss) return KindModel(mKind);
    // A boss's animator plays the controller of its class.
    constexpr std::string_view kPrefix = "Boss_";
    const auto* animator = gameObject().GetComponent<platform::Animator>();
    const platform::AnimatorController* controller = animator ? animator->controller() : nullptr;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test:
    // "Boss_Tank" gives "Tank". With no animator, no controller or another prefix, the fallback
    // below applies.
    if (controller && controller->name().rfind(kPrefix, 0) == 0)
        return controller->name().substr(kPrefix.size());
    return "BossRobot";
}

void UnitLook::Flash() {
    if (platform::ModelRenderer* renderer = mModelRenderer.get()) renderer->Flash(0.1f);
}

void UnitLook::SyncRenderer() {
    platform::ModelRenderer* renderer = mModelRenderer.get();
    if (!renderer) return;
    // Dimming and death change the look, not the colours: the renderer dims or greys the unit's own.
    const UnitMaterial& dead = DeadMaterial();
    // Gives null for a missing, dim or dead slot, and the setter calls below are then skipped. The
    // renderer is not sent the dim or dead grey as a team colour.
    auto colour_of = [&](size_t slot) -> const UnitMaterial* {
        if (slot >= mMaterials.size()) return nullptr;
        const UnitMaterial& m = mMaterials[slot];
        return m.mIsDim || m.mName == dead.mName ? nullptr : &m;
    };
    if (const UnitMaterial* body = colour_of(0)) renderer->SetPrimaryColor(body->mColor);
    if (const UnitMaterial* trim = colour_of(1)) renderer->SetTrimColor(trim->mColor);
    renderer->SetLevel(mLevel);
    renderer->SetDimmed(IsDimmed());
    const RobotBase* unit = mUnit.get();
    // Either sign is enough: the dead material in slot 0 or the unit's own flag. Giving a dead
    // unit normal materials therefore does not end the greying.
    const bool dead_look = !mMaterials.empty() && mMaterials.front().mName == dead.mName;
    renderer->SetGreyed(dead_look || (unit && unit->mIsDead));
}

void UnitLook::Awake() {
    if (mMaterials.empty()) mMaterials = DefaultMaterials(mScheme, mLevel);
    platform::GameObject& go = gameObject();
    platform::ModelRenderer* renderer = go.GetComponent<platform::ModelRenderer>();
    if (!renderer) renderer = &go.AddComponent<platform::ModelRenderer>();
    // Has to be stored before SyncRenderer runs, which returns at once while this reference is
    // null.
    mModelRenderer = renderer;
    mUnit = go.GetComponent<RobotBase>();
    renderer->SetModel(ModelName());
    // A unit with a shadow object of its own needs no blob from the renderer.
    renderer->SetCastShadows(!go.GetComponentInChildren<RobotShadow>(true));
    SyncRenderer();
}

void UnitLook::Start() {
    // A unit whose parts were added after this look awoke.
    if (!mUnit) mUnit = gameObject().GetComponent<RobotBase>();
    // Synced again because a unit found only now may already be dead.
    SyncRenderer();
}

}  // namespace Vantor
