/*
 * Builds overlay interface pieces from game objects: a root canvas first, then widgets parented
 * beneath it. Picture and Label both start from a centred node made by Widget, and Pill puts a
 * Label on top of a Picture, while Backdrop sets its own stretched anchors. No state is kept
 * between calls.
 */
#include "platform/sdk/AdWidgets.h"

#include "platform/kernel/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"

namespace platform {
namespace {

// Above every game canvas (the game's own sit well below a thousand).
constexpr int kOverlaySortingOrder = 30000;

// Both anchors sit at the parent's middle, so `size` is the actual size and `position` an offset
// from the centre; {0, 0} centres the widget.
GameObject& Widget(Transform& parent, const std::string& name, Vector2 position, Vector2 size) {
    GameObject* go = UI::CreateWidget(name, &parent);
    RectTransform& rt = RectTransform::Ensure(*go);
    rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(position);
    return *go;
}

}  // namespace

GameObject& AdWidgets::Canvas(const std::string& name) {
    GameObject* go = UI::CreateWidget(name, nullptr);
    // The qualifier is needed: inside this class a bare `Canvas` names the member function, not
    // the component.
    auto& canvas = go->AddComponent<platform::Canvas>();
    canvas.SetReferenceResolution({1080, 1920});
    canvas.SetSortingOrder(kOverlaySortingOrder);
    GameObject::DontDestroyOnLoad(go);
    return *go;
}

Image& AdWidgets::Backdrop(Transform& parent) {
    GameObject* go = UI::CreateWidget("Backdrop", &parent);
    RectTransform& rt = RectTransform::Ensure(*go);
    // Anchors on opposite corners with a zero size delta make the image follow the parent's size.
    rt.SetAnchors({0, 0}, {1, 1});
    rt.SetSizeDelta({0, 0});
    rt.SetAnchoredPosition({0, 0});
    auto& image = go->AddComponent<platform::Image>();
    image.SetSprite("ui/white");
    image.SetColor(kBackdropColor);
    return image;
}

Image& AdWidgets::Picture(Transform& parent, const std::string& name, const std::string& sprite,
                          Vector2 position, Vector2 size, Color color) {
    auto& image = Widget(parent, name, position, size).AddComponent<platform::Image>();
    image.SetSprite(sprite);
    image.SetColor(color);
    return image;
}

Text& AdWidgets::Label(Transform& parent, const std::string& name, const std::string& text, Vector2 position,
                       Vector2 size, int font_size, bool bold) {
    auto& label = Widget(parent, name, position, size).AddComponent<Text>();
    label.SetText(text);
    label.SetFontSize(font_size);
    label.SetBold(bold);
    label.SetOutline(bold);
    label.SetAlignment(TextAnchor::MiddleCenter);
    // The text lies over its pill, so it must not catch presses meant for the button beneath.
    label.SetRaycastTarget(false);
    return label;
}

Button& AdWidgets::Pill(Transform& parent, const std::string& name, const std::string& sprite,
                        const std::string& label, Vector2 position, Vector2 size) {
    platform::Image& image = Picture(parent, name, sprite, position, size, Color::white());
    auto& button = image.gameObject().AddComponent<Button>();
    // The font is 45% of the height, rounded down: a pill 150 high gets size 67.
    Label(image.transform(), "Text", label, {0, 0}, size, static_cast<int>(size.y * 0.45f));
    return button;
}

}  // namespace platform
