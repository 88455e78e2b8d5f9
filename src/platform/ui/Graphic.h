#pragma once

#include "platform/kernel/Color.h"
#include "platform/kernel/Component.h"
#include "platform/kernel/Fadeable.h"

namespace platform {

class Canvas;
class RectTransform;

/// Something a canvas draws: a colour with alpha over its object's rectangle. Graphics with
/// `raycastTarget` take the pointer and block what lies under them.
class Graphic : public Component, public Fadeable {
public:
    Color color() const { return mColor; }
    void SetColor(const Color& color) { mColor = color; }
    bool raycastTarget() const { return mRaycastTarget; }
    void SetRaycastTarget(bool target) { mRaycastTarget = target; }

    /// The colour's alpha.
    float alpha() const override { return mColor.a; }
    /// Sets the colour's alpha, clamped to [0, 1].
    void SetAlpha(float alpha) override;

    /// The object's RectTransform (every graphic gets one when it awakes or is built from a template).
    RectTransform* rectTransform() const;
    /// The nearest canvas above; nullptr when the graphic is on no canvas.
    Canvas* canvas() const;
    /// The colour's alpha times the canvas groups' above.
    float effectiveAlpha() const;
    /// What a player sees: enabled, shown (see UI::IsShown) and not fully transparent.
    bool IsVisible() const;

    void Awake() override;

protected:
    Graphic() = default;
    Graphic(const Graphic&) = default;

private:
    Color mColor = Color::white();
    bool mRaycastTarget = true;
};

}  // namespace platform
