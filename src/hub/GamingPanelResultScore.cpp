#include "hub/GamingPanelResultScore.h"

#include "core/UiBuilder.h"
#include "core/UiParts.h"
#include "hub/ScalerRoller.h"
#include "platform/anim/Animator.h"
#include "platform/kernel/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

#include <string>

namespace Vantor {

namespace {

const platform::Color kScalerColor = platform::Color::FromRgb(0xffd23f);
const platform::Color kMoneyColor = platform::Color::FromRgb(0xffffff);

}  // namespace

GamingPanelResultScore& GamingPanelResultScore::Build(platform::Transform& parent) {
    // Under the HUD's score, where the result screens leave the top band clear.
    platform::GameObject& root =
        UiBuilder::Widget(parent, "ResultScore", {0.5f, 1.0f}, {0, -330}, {760, 120});
    root.AddComponent<platform::CanvasGroup>().SetAlpha(0);
    auto& animator = root.AddComponent<platform::Animator>();
    animator.SetController(kController);
    // The result screens enable it; during a battle each score gain keeps it off.
    animator.SetEnabled(false);
    UiBuilder::Label(root.transform(), "SaclerText", "X2", {0.5f, 0.5f}, {-200, 0}, {260, 120}, 100, true,
                     kScalerColor);
    UiBuilder::Label(root.transform(), "MoneyText", "0", {0.5f, 0.5f}, {130, 0}, {420, 120}, 96, true,
                     kMoneyColor);
    return root.AddComponent<GamingPanelResultScore>();
}

void GamingPanelResultScore::Awake() {
    const platform::GameObject& root = gameObject();
    mAnimator = root.GetComponent<platform::Animator>();
    mMoneyText = UiParts::ChildComponent<platform::Text>(root, "MoneyText");
    mSaclerText = UiParts::ChildComponent<platform::Text>(root, "SaclerText");
    if (platform::Animator* animator = mAnimator.get()) {
        animator->AddEventHandler("X2ShowUp", *this, [this] { X2ShowUp(); });
        animator->AddEventHandler("X3ShowUp", *this, [this] { X3ShowUp(); });
        animator->AddEventHandler("ShowFinish", *this, [this] { ShowFinish(); });
    }
}

void GamingPanelResultScore::OnEnable() {
    // A disabled animator does not step, so its resting alpha would not come back by itself.
    if (auto* group = gameObject().GetComponent<platform::CanvasGroup>()) group->SetAlpha(0);
}

void GamingPanelResultScore::X2ShowUp() {
    if (platform::Text* scaler = mSaclerText.get()) scaler->SetText("X2");
    if (platform::Text* money = mMoneyText.get()) money->SetText(std::to_string(mMoney * 2));
}

void GamingPanelResultScore::X3ShowUp() {
    if (platform::Text* scaler = mSaclerText.get()) scaler->SetText("X3");
    if (platform::Text* money = mMoneyText.get()) money->SetText(std::to_string(mMoney * 3));
}

void GamingPanelResultScore::ShowFinish() {
    // One hand-back per display: a replayed clip must not end the roll twice.
    ScalerRoller* roller = mScalerRoller.get();
    mScalerRoller.Reset();
    if (roller) roller->ShowFinish();
}

}  // namespace Vantor
