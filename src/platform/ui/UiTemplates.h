#pragma once

namespace platform {

/// Registers the template builders of the widgets: "RectTransform", "Canvas", "CanvasGroup", "Image",
/// "Text" and "Button". Fields (all optional):
///   RectTransform: anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta: [x, y]
///   Canvas: renderMode "overlay" | "camera", sortingOrder, planeDistance, referenceResolution [w, h]
///   CanvasGroup: alpha, interactable, blocksRaycasts
///   Image: sprite, color, raycastTarget, imageType "simple" | "sliced" | "tiled" | "filled",
///          fillMethod "horizontal" | "vertical" | "radial90" | "radial180" | "radial360", fillOrigin,
///          fillAmount, fillClockwise, preserveAspect
///   Text: text, fontSize, color, raycastTarget, alignment ("MiddleCenter", "UpperLeft", ...), bold,
///         outline, outlineColor
///   Button: interactable
/// Colours are [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA". Widgets get a RectTransform
/// when their object has none. Unknown fields are errors. Call once at start.
void RegisterUiTemplates();

}  // namespace platform
