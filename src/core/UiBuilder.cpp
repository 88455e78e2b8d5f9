/*
 * Creates canvases, images, labels and buttons for panels through plain factory calls without
 * shared state. Stretch and Widget make an object and place it; the image and label builders call
 * one of them and add their component on top, and Button combines Image and Label. Inside this
 * class the names Canvas, Image and Button mean the methods, which is why the widget types are
 * written with their namespace.
 */
#include "core/UiBuilder.h"

#include "platform/kernel/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"

namespace Vantor {

using platform::Vector2;

platform::Canvas& UiBuilder::Canvas(const std::string& name, int sort_order) {
    platform::GameObject* go = platform::UI::CreateWidget(name, nullptr);
    auto& canvas = go->AddComponent<platform::Canvas>();
    canvas.SetReferenceResolution({1080, 1920});
    canvas.SetSortingOrder(sort_order);
    return canvas;
}

platform::GameObject& UiBuilder::Stretch(platform::Transform& parent, const std::string& name) {
    platform::GameObject* go = platform::UI::CreateWidget(name, &parent);
    auto& rt = platform::RectTransform::Ensure(*go);
    // Anchors on the parent's opposite corners, with no size delta and no offset, make the widget
    // follow the parent's size; a non-zero delta would make it larger or smaller than the parent.
    rt.SetAnchors({0, 0}, {1, 1});
    rt.SetSizeDelta({0, 0});
    rt.SetAnchoredPosition({0, 0});
    return *go;
}

platform::GameObject& UiBuilder::Widget(platform::Transform& parent, const std::string& name, Vector2 anchor,
                                        Vector2 position, Vector2 size) {
    platform::GameObject* go = platform::UI::CreateWidget(name, &parent);
    auto& rt = platform::RectTransform::Ensure(*go);
    // Both anchors sit on one point, so the size delta is the widget's actual size, however large
    // the parent is.
    rt.SetAnchors(anchor, anchor);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(position);
    return *go;
}

platform::Image& UiBuilder::Image(platform::Transform& parent, const std::string& name,
                                  const std::string& sprite, Vector2 anchor, Vector2 position, Vector2 size,
                                  platform::Color color) {
    auto& image = Widget(parent, name, anchor, position, size).AddComponent<platform::Image>();
    image.SetSprite(sprite);
    image.SetColor(color);
    return image;
}

platform::Image& UiBuilder::Decor(platform::Transform& parent, const std::string& name,
                                  const std::string& sprite, Vector2 anchor, Vector2 position, Vector2 size,
                                  platform::Color color) {
    platform::Image& image = Image(parent, name, sprite, anchor, position, size, color);
    // Switched off here because Image leaves the raycast setting at the widget's default.
    image.SetRaycastTarget(false);
    return image;
}

platform::Image& UiBuilder::FullImage(platform::Transform& parent, const std::string& name,
                                      const std::string& sprite, platform::Color color) {
    auto& image = Stretch(parent, name).AddComponent<platform::Image>();
    image.SetSprite(sprite);
    image.SetColor(color);
    return image;
}

platform::Text& UiBuilder::Label(platform::Transform& parent, const std::string& name,
                                 const std::string& text, Vector2 anchor, Vector2 position, Vector2 size,
                                 int font_size, bool bold, platform::Color color) {
    auto& label = Widget(parent, name, anchor, position, size).AddComponent<platform::Text>();
    label.SetText(text);
    label.SetFontSize(font_size);
    label.SetBold(bold);
    label.SetColor(color);
    label.SetAlignment(platform::TextAnchor::MiddleCenter);
    // The bold flag also decides the outline, so a caller who wants one without the other has to
    // change the returned text.
    label.SetOutline(bold);
    // Without this, the text that Button lays over its image could catch the presses meant for the
    // button.
    label.SetRaycastTarget(false);
    return label;
}

platform::Button& UiBuilder::Button(platform::Transform& parent, const std::string& name,
                                    const std::string& sprite, const std::string& label, Vector2 anchor,
                                    Vector2 position, Vector2 size, platform::Color color) {
    platform::Image& image = Image(parent, name, sprite, anchor, position, size, color);
    auto& button = image.gameObject().AddComponent<platform::Button>();
    // An empty label makes no "Text" child, so a lookup of that name finds nothing. The text box
    // is as large as the button and its font is 45% of the height with the fraction dropped: a
    // height of 130 gives size 58.
    if (!label.empty())
        Label(image.transform(), "Text", label, {0.5f, 0.5f}, {0, 0}, size, static_cast<int>(size.y * 0.45f));
    return button;
}

}  // namespace Vantor
