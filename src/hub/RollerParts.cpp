/*
 * Builds the shared pieces of a slot-machine reel and supplies the arithmetic that moves its
 * cells. The motion helpers are pure functions, so a caller can lay a reel out afresh each frame
 * from its progress alone: ease the progress, turn it into a distance, wrap each cell's y, then
 * take the alpha from the wrapped y.
 */
#include "hub/RollerParts.h"

#include "core/UiBuilder.h"
#include "platform/anim/Animator.h"
#include "platform/kernel/GameObject.h"
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace Vantor {

namespace {

using platform::Color;

const Color kFrame = Color::FromRgb(0x1c2f5c, 0.96f);
const Color kReelBack = Color::FromRgb(0xf4f7ff);
const Color kPointer = Color::FromRgb(0xffd23f);

}  // namespace

platform::GameObject& RollerParts::BuildWindow(platform::Transform& window, const char* controller) {
    platform::GameObject& root = UiBuilder::Widget(window, "Roller", {0.5f, 0.5f}, {0, 0}, {640, 520});
    root.AddComponent<platform::Animator>().SetController(controller);
    UiBuilder::Decor(root.transform(), "Frame", "ui/card_panel", {0.5f, 0.5f}, {0, 0}, {640, 520}, kFrame);
    return root;
}

void RollerParts::BuildReelBack(platform::Transform& roller, const std::string& name, float x, float y,
                                float width, float height) {
    UiBuilder::Decor(roller, name, "ui/card_panel", {0.5f, 0.5f}, {x, y}, {width, height}, kReelBack);
}

void RollerParts::BuildPointers(platform::Transform& roller, float x, float y) {
    UiBuilder::Image(roller, "PointerL", "ui/arrow", {0.5f, 0.5f}, {-x, y}, {50, 50}, kPointer)
        .transform()
        .SetLocalEulerAngles({0, 0, -90});
    UiBuilder::Image(roller, "PointerR", "ui/arrow", {0.5f, 0.5f}, {x, y}, {50, 50}, kPointer)
        .transform()
        .SetLocalEulerAngles({0, 0, 90});
}

float RollerParts::EaseOut(float t) {
    // Clamping holds early or late progress at the end values: t = 0.5 gives u = 0.5 and returns
    // 0.875, while t = 2 returns 1.
    const float u = 1.0f - std::clamp(t, 0.0f, 1.0f);
    return 1.0f - u * u * u;
}

float RollerParts::WrapCell(float y, float cell, int count) {
    const float span = cell * static_cast<float>(count);
    // With cell 150 and count 3, y = 300 becomes 525, then 75 after the modulo, and ends at -150.
    float v = std::fmod(y + span / 2, span);
    // fmod keeps the sign of its dividend, so a negative y needs one more span to land in the
    // range.
    if (v < 0) v += span;
    return v - span / 2;
}

float RollerParts::EdgeAlpha(float y, float cell) {
    // With cell 150 the alpha is 1 at y = 0, 0.5 at 150 and 0.25 from 225 outwards.
    return 1.0f - 0.75f * std::min(1.0f, std::abs(y) / (cell * 1.5f));
}

}  // namespace Vantor
