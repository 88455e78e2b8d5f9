#pragma once

#include "platform/kernel/Component.h"

namespace platform {

class Text;

/// Lays its active children out in one row, centred on its own rectangle and `mSpacing` apart. A child
/// that shows a text is first sized to the text's width, so that an icon beside a number stays next to it
/// as the number grows. It works while enabled (at enabling and after every frame's updates); owners
/// enable it briefly after a change.
class HorizontalLayoutGroup : public ComponentT<HorizontalLayoutGroup> {
public:
    /// Reference pixels between two children.
    float mSpacing = 12;

    void OnEnable() override { Layout(); }
    void LateUpdate() override { Layout(); }

    /// Places the children now.
    void Layout();

    /// The width a text takes in reference pixels: its characters times an average advance of its font
    /// (digits, which scores are made of, are exact to a few percent).
    static float TextWidth(const Text& text);
};

}  // namespace platform
