/*
 * Puts up a window with a single button and turns a press on it into the hub's weekly reward.
 * Build creates the objects and returns the component with its panel switched off, Awake ties the
 * button to OnClickClaim, and that handler calls the hub and hides the panel.
 */
#include "services/WeekPanel.h"

#include "core/UiBuilder.h"
#include "hub/MainUI.h"
#include "platform/kernel/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace Vantor {

WeekPanel& WeekPanel::Build(platform::Transform& canvas) {
    platform::GameObject& panel = UiBuilder::Stretch(canvas, "WeekPanel");
    platform::Transform& root = panel.transform();
    UiBuilder::FullImage(root, "Backdrop", "ui/white", platform::Color(0, 0, 0, 0.6f));
    UiBuilder::Image(root, "Window", "ui/card_panel", {0.5f, 0.5f}, {0, 0}, {900, 900},
                     platform::Color::FromRgb(0x243b6b));
    UiBuilder::Label(root, "Title", "WEEKLY GIFT", {0.5f, 0.5f}, {0, 340}, {800, 110}, 80);
    UiBuilder::Decor(root, "TeamIcon", "team/101_icon_up", {0.5f, 0.5f}, {0, 80}, {320, 320});
    UiBuilder::Label(root, "Text", "A level 6 team, every week", {0.5f, 0.5f}, {0, -160}, {800, 90}, 48,
                     false);
    UiBuilder::Button(root, "ClaimBut", "ui/button_green", "CLAIM", {0.5f, 0.5f}, {0, -330}, {420, 140},
                      platform::Color::FromRgb(0x45c45a));
    // Added once the children exist, because Awake looks up "ClaimBut" by name and attaches no
    // listener when it is not found.
    auto& component = panel.AddComponent<WeekPanel>();
    panel.SetActive(false);
    return component;
}

void WeekPanel::Awake() {
    BasePanel::Awake();
    platform::Transform* claim = transform().Find("ClaimBut");
    if (platform::Button* button = claim ? claim->gameObject().GetComponent<platform::Button>() : nullptr)
        button->onClick().AddListener([this] { OnClickClaim(); }, this);
}

void WeekPanel::OnClickClaim() {
    // One place for the grant and its stamp: the main controller's weekly reward.
    if (MainUI* hub = MainUI::mInstance) hub->RewardVIPLevel6Bot();
    // Outside the hub check, so a press closes the panel even when there is no hub and nothing was
    // granted.
    HidePanel();
}

}  // namespace Vantor
