/*
 * Gathers the active children, sizing those with a text from an estimated width, then places them
 * left to right around the middle. The total width must be known before the first child can be
 * placed.
 */
#include "platform/ui/HorizontalLayoutGroup.h"

#include "platform/kernel/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <vector>

namespace platform {

namespace {

// Average advances of the UI fonts as a fraction of the font size (the bold face's digits are 0.7 em).
constexpr float kBoldAdvance = 0.7f;
constexpr float kRegularAdvance = 0.62f;

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx), so a two-byte letter counts
// once.
size_t CodePoints(const std::string& text) {
    size_t count = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    return count;
}

}  // namespace

// Three bold characters at size 40 give 3 * 0.7 * 40 = 84.
float HorizontalLayoutGroup::TextWidth(const Text& text) {
    const float advance = text.bold() ? kBoldAdvance : kRegularAdvance;
    return static_cast<float>(CodePoints(text.text())) * advance * static_cast<float>(text.fontSize());
}

void HorizontalLayoutGroup::Layout() {
    std::vector<RectTransform*> row;
    for (GameObject* child : gameObject().ChildObjects()) {
        if (!child->activeSelf()) continue;
        RectTransform& rect = RectTransform::Ensure(*child);
        if (const Text* text = child->GetComponent<Text>())
            rect.SetSizeDelta({TextWidth(*text), rect.sizeDelta().y});
        row.push_back(&rect);
    }
    if (row.empty()) return;
    // The return above keeps size() - 1 from wrapping on an empty row.
    float total = mSpacing * static_cast<float>(row.size() - 1);
    for (const RectTransform* rect : row)
        total += rect->sizeDelta().x;
    // Children are centre-anchored: x runs from the group's middle.
    float left = -total / 2;
    for (RectTransform* rect : row) {
        const float width = rect->sizeDelta().x;
        // Widths 100 and 50 with centred pivots and spacing 12: the total is 162 and left starts
        // at -81, so x is -31, then 31 + 25 = 56.
        const float x = left + width * rect->pivot().x;
        rect->SetAnchoredPosition({x, rect->anchoredPosition().y});
        left += width + mSpacing;
    }
}

}  // namespace platform
