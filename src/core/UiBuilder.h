#pragma once

#include "platform/kernel/Color.h"
#include "platform/kernel/Vector2.h"

#include <string>

namespace platform {
class Button;
class Canvas;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace platform

namespace Vantor {

/// Short-hands every panel uses to build its widget tree in code, so that all panels share one look.
/// Sizes and positions are in the 1080x1920 reference space; anchors and pivot as the widgets define them.
class UiBuilder {
public:
    /// A root canvas (overlay) with the reference resolution and a sort order.
    static platform::Canvas& Canvas(const std::string& name, int sort_order);
    /// An empty widget stretched over its parent.
    static platform::GameObject& Stretch(platform::Transform& parent, const std::string& name);
    /// An empty widget of `size` centred on `anchor` (0..1 of the parent) offset by `position`.
    static platform::GameObject& Widget(platform::Transform& parent, const std::string& name,
                                        platform::Vector2 anchor, platform::Vector2 position,
                                        platform::Vector2 size);
    /// An image widget with a sprite and a colour.
    static platform::Image& Image(platform::Transform& parent, const std::string& name,
                                  const std::string& sprite, platform::Vector2 anchor,
                                  platform::Vector2 position, platform::Vector2 size,
                                  platform::Color color = platform::Color::white());
    /// An image that only decorates: presses go through it to whatever lies below.
    static platform::Image& Decor(platform::Transform& parent, const std::string& name,
                                  const std::string& sprite, platform::Vector2 anchor,
                                  platform::Vector2 position, platform::Vector2 size,
                                  platform::Color color = platform::Color::white());
    /// A full-screen image (backgrounds, black covers).
    static platform::Image& FullImage(platform::Transform& parent, const std::string& name,
                                      const std::string& sprite, platform::Color color);
    /// A text widget; bold texts are headlines and numbers.
    static platform::Text& Label(platform::Transform& parent, const std::string& name,
                                 const std::string& text, platform::Vector2 anchor,
                                 platform::Vector2 position, platform::Vector2 size, int font_size,
                                 bool bold = true, platform::Color color = platform::Color::white());
    /// A pill button: an image with a Button and a centred label child named "Text".
    static platform::Button& Button(platform::Transform& parent, const std::string& name,
                                    const std::string& sprite, const std::string& label,
                                    platform::Vector2 anchor, platform::Vector2 position,
                                    platform::Vector2 size, platform::Color color);
};

}  // namespace Vantor
