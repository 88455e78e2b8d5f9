/*
 * Creates a notice window from code and shows a given text in it until OK is pressed. Build names
 * the children that Awake looks up, so both must agree on "Text" and "OkBut". ShowNotice fills the
 * label and opens the panel through the base class, and the button's listener closes it again.
 */
#include "hub/SaveNoticePanel.h"

#include "core/UiBuilder.h"
#include "platform/kernel/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Vantor {

SaveNoticePanel& SaveNoticePanel::Build(platform::Transform& canvas) {
    platform::GameObject& panel = UiBuilder::Stretch(canvas, "SaveNoticePanel");
    platform::Transform& root = panel.transform();
    UiBuilder::FullImage(root, "Backdrop", "ui/white", platform::Color(0, 0, 0, 0.6f));
    UiBuilder::Image(root, "Window", "ui/card_panel", {0.5f, 0.5f}, {0, 0}, {900, 620},
                     platform::Color::FromRgb(0x243b6b));
    UiBuilder::Label(root, "Text", "", {0.5f, 0.5f}, {0, 90}, {800, 340}, 48, false);
    UiBuilder::Button(root, "OkBut", "ui/button_green", "OK", {0.5f, 0.5f}, {0, -200}, {360, 130},
                      platform::Color::FromRgb(0x45c45a));
    // The children exist before the component is added, so Awake can find them by name whenever it
    // runs.
    auto& component = panel.AddComponent<SaveNoticePanel>();
    panel.SetActive(false);
    return component;
}

void SaveNoticePanel::Awake() {
    BasePanel::Awake();
    platform::Transform* text = transform().Find("Text");
    mText = text ? text->gameObject().GetComponent<platform::Text>() : nullptr;
    platform::Transform* ok = transform().Find("OkBut");
    if (platform::Button* button = ok ? ok->gameObject().GetComponent<platform::Button>() : nullptr)
        button->onClick().AddListener([this] { OnClickOk(); }, this);
}

void SaveNoticePanel::ShowNotice(const std::string& text) {
    // The text goes in before the panel opens; without a label the panel still opens.
    if (platform::Text* label = mText.get()) label->SetText(text);
    ShowPanel();
}

void SaveNoticePanel::OnClickOk() {
    HidePanel();
}

}  // namespace Vantor
