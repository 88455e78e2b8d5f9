/*
 * Answers where a graphic sits in the widget tree and whether it shows, combining its own colour
 * alpha with that of the groups above.
 */
#include "platform/ui/Graphic.h"

#include "platform/kernel/GameObject.h"
#include "platform/kernel/Mathf.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ExactComponent.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UI.h"

namespace platform {

void Graphic::SetAlpha(float alpha) {
    mColor.a = Mathf::Clamp01(alpha);
}

RectTransform* Graphic::rectTransform() const {
    return ExactComponent<RectTransform>(gameObject());
}

Canvas* Graphic::canvas() const {
    return gameObject().GetComponentInParent<Canvas>();
}

float Graphic::effectiveAlpha() const {
    return mColor.a * CanvasGroup::GroupAlpha(gameObject());
}

bool Graphic::IsVisible() const {
    // The alpha test comes last because it walks the whole parent chain.
    return enabled() && UI::IsShown(gameObject()) && effectiveAlpha() > 0.0f;
}

void Graphic::Awake() {
    // rectTransform() only looks the component up and creates nothing, so it is ensured here.
    RectTransform::Ensure(gameObject());
}

}  // namespace platform
