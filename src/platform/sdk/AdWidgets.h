#pragma once

#include "platform/kernel/Color.h"
#include "platform/kernel/Vector2.h"

#include <string>

namespace platform {

class Button;
class GameObject;
class Image;
class Text;
class Transform;

/// The few widget short-hands the service's own screens are built from (1080x1920 reference space,
/// positions from the centre of the anchor), in the game's look: dark backdrop, rounded cards, pill buttons.
class AdWidgets {
public:
    static constexpr Color kCardColor{0.141f, 0.231f, 0.42f, 1.0f};
    static constexpr Color kBackdropColor{0.0f, 0.0f, 0.0f, 0.85f};

    /// A root overlay canvas drawn over every game canvas, kept across scene loads.
    static GameObject& Canvas(const std::string& name);
    /// A full-screen image that takes every press (nothing under the overlay can be touched).
    static Image& Backdrop(Transform& parent);
    static Image& Picture(Transform& parent, const std::string& name, const std::string& sprite,
                          Vector2 position, Vector2 size, Color color);
    static Text& Label(Transform& parent, const std::string& name, const std::string& text, Vector2 position,
                       Vector2 size, int font_size, bool bold = true);
    /// A pill button with a centred label "Text".
    static Button& Pill(Transform& parent, const std::string& name, const std::string& sprite,
                        const std::string& label, Vector2 position, Vector2 size);
};

}  // namespace platform
