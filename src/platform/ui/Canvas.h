#pragma once

#include "platform/kernel/Component.h"
#include "platform/kernel/Ref.h"
#include "platform/render/Camera.h"
#include "platform/render/Letterbox.h"
#include "platform/render/Rect.h"

#include <vector>

namespace platform {

/// How a canvas reaches the screen.
enum class RenderMode {
    /// Drawn over everything, on the whole screen.
    ScreenSpaceOverlay,
    /// Drawn by its camera (after that camera's scene, at `planeDistance`), in the camera's rectangle.
    ScreenSpaceCamera,
};

/// The root of a widget tree. A root canvas (one with no canvas above it) lays its tree out in its reference
/// resolution (1080x1920), scaled uniformly to fit its pixel area with the aspect kept (letterboxed) and
/// centred: its transform sits at the area's centre with the scale factor, so widget world coordinates are
/// screen pixels in both modes. A canvas below another is part of its parent's tree (same layout and order).
///
/// Root canvases are drawn in order: camera canvases by camera depth then sorting order, then overlay
/// canvases by sorting order; ties by creation (later on top). A disabled canvas hides its tree.
class Canvas final : public ComponentT<Canvas> {
public:
    RenderMode renderMode() const { return mRenderMode; }
    void SetRenderMode(RenderMode mode) { mRenderMode = mode; }
    /// The camera of ScreenSpaceCamera mode; without a usable one the canvas behaves as an overlay.
    Camera* worldCamera() const { return mCamera.get(); }
    void SetWorldCamera(Camera* camera) { mCamera = camera; }
    /// Distance in front of the camera the renderer puts a camera canvas at (world units).
    float planeDistance() const { return mPlaneDistance; }
    void SetPlaneDistance(float distance) { mPlaneDistance = distance; }
    int sortingOrder() const { return mSortingOrder; }
    void SetSortingOrder(int order) { mSortingOrder = order; }
    Vector2 referenceResolution() const { return mReference; }
    /// Sizes below 1 are refused with a logged error.
    void SetReferenceResolution(Vector2 size);

    bool isRootCanvas() const;
    /// The top-most canvas of this tree (itself for a root).
    Canvas* rootCanvas() const;
    /// True in camera mode with a camera that is enabled on an active object.
    bool usesCamera() const;
    /// The pixel area the canvas is fitted into: the screen, or its camera's rectangle.
    Rect pixelRect() const;
    /// How the reference layout sits in the pixel area.
    Letterbox letterbox() const { return Letterbox::Fit(pixelRect(), mReference); }
    /// Screen pixels per reference pixel.
    float scaleFactor() const { return letterbox().scale; }

    /// Places a root canvas's transform for the current screen (the UI event system does it every frame).
    void UpdateRootTransform();

    /// Root canvases that are enabled on active objects, in draw order (first drawn first). Fills `out`.
    static void GetRootCanvases(std::vector<Canvas*>& out);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    RenderMode mRenderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> mCamera;
    float mPlaneDistance = 100.0f;
    int mSortingOrder = 0;
    Vector2 mReference = Letterbox::kReferenceResolution;
};

}  // namespace platform
