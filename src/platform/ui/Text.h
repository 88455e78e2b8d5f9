#pragma once

#include "platform/kernel/Color.h"
#include "platform/ui/Graphic.h"

#include <string>

namespace platform {

/// Where text sits in its rectangle.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

/// A line or block of text drawn in the widget's rectangle (DejaVu Sans, or DejaVu Sans Bold when bold),
/// optionally with an outline.
class Text : public ComponentT<Text, Graphic> {
public:
    const std::string& text() const { return mText; }
    void SetText(std::string text) { mText = std::move(text); }
    /// Size in reference pixels (at least 1).
    int fontSize() const { return mFontSize; }
    void SetFontSize(int size);
    TextAnchor alignment() const { return mAlignment; }
    void SetAlignment(TextAnchor alignment) { mAlignment = alignment; }
    bool bold() const { return mBold; }
    void SetBold(bool bold) { mBold = bold; }
    bool outline() const { return mOutline; }
    void SetOutline(bool outline) { mOutline = outline; }
    Color outlineColor() const { return mOutlineColor; }
    void SetOutlineColor(const Color& color) { mOutlineColor = color; }

private:
    std::string mText;
    int mFontSize = 40;
    TextAnchor mAlignment = TextAnchor::MiddleCenter;
    bool mBold = false;
    bool mOutline = false;
    Color mOutlineColor = Color::black();
};

}  // namespace platform
