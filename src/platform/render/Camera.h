#pragma once

#include "platform/kernel/Color.h"
#include "platform/kernel/Component.h"
#include "platform/kernel/Matrix4x4.h"
#include "platform/kernel/Ray.h"
#include "platform/kernel/Vector2.h"
#include "platform/kernel/Vector3.h"
#include "platform/render/Rect.h"

#include <vector>

namespace platform {

/// What a camera clears before drawing.
enum class CameraClearFlags { SolidColor, Depth, Nothing };

/// A view of the scene from its object's position and rotation (scale ignored). The camera looks along
/// its transform's +z with +y up and +x to the right, as on the phone engine; the view matrix flips z so
/// that OpenGL's clip space (looking down -z) works with it.
///
/// Screen points are pixels with the origin at the bottom-left of the screen; viewport points are
/// normalized to the camera's own rectangle ((0,0) bottom-left, (1,1) top-right). In both, z is the depth
/// in world units along the camera's forward axis (negative behind the camera, where x and y are mirrored).
class Camera : public ComponentT<Camera> {
public:
    /// The first enabled camera on an active object tagged "MainCamera"; nullptr when none.
    static Camera* main();
    /// Every enabled camera on an active object, by depth (lower first: drawn first), ties in enable order.
    /// Fills `out` (cleared first).
    static void GetAllCameras(std::vector<Camera*>& out);

    bool orthographic() const { return mOrthographic; }
    void SetOrthographic(bool orthographic) { mOrthographic = orthographic; }
    /// Vertical field of view in degrees, clamped to [0.01, 179].
    float fieldOfView() const { return mFieldOfView; }
    void SetFieldOfView(float degrees);
    /// Half the view's height in world units (orthographic only); at least 0.0001.
    float orthographicSize() const { return mOrthographicSize; }
    void SetOrthographicSize(float size);
    float nearClipPlane() const { return mNear; }
    float farClipPlane() const { return mFar; }
    /// Sets both planes; needs 0 < near < far (perspective) or near < far (orthographic), else logs and
    /// keeps the old ones.
    void SetClipPlanes(float near_plane, float far_plane);
    /// The part of the screen drawn, normalized ((0,0,1,1) = full screen).
    Rect rect() const { return mRect; }
    void SetRect(const Rect& normalized) { mRect = normalized; }
    /// Draw order among cameras: higher depth is drawn later (on top).
    float depth() const { return mDepth; }
    void SetDepth(float depth) { mDepth = depth; }
    Color backgroundColor() const { return mBackground; }
    void SetBackgroundColor(const Color& color) { mBackground = color; }
    CameraClearFlags clearFlags() const { return mClearFlags; }
    void SetClearFlags(CameraClearFlags flags) { mClearFlags = flags; }
    /// Layer bits drawn by this camera (all by default).
    int cullingMask() const { return mCullingMask; }
    void SetCullingMask(int mask) { mCullingMask = mask; }

    /// The camera's rectangle on the screen in pixels (the normalized rect clamped to the screen).
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    /// Width over height of the pixel rectangle (1 when it is empty).
    float aspect() const;

    /// World to camera space in OpenGL's convention (the camera looks down -z there).
    Matrix4x4 worldToCameraMatrix() const;
    /// Camera space to OpenGL clip space.
    Matrix4x4 projectionMatrix() const;
    /// projectionMatrix() * worldToCameraMatrix().
    Matrix4x4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    /// The world point at depth `viewport.z` under a viewport point.
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    /// The world point at depth `screen.z` under a screen point.
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    /// The ray from the near plane through a screen point (z ignored).
    Ray ScreenPointToRay(const Vector3& screen) const;
    Ray ScreenPointToRay(Vector2 screen) const { return ScreenPointToRay(Vector3{screen.x, screen.y, 0.0f}); }
    Ray ViewportPointToRay(const Vector3& viewport) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    /// Half extents of the view at depth 1 (perspective) or in world units (orthographic).
    Vector2 HalfExtents() const;
    /// Camera space (x right, y up, z forward) to world.
    Vector3 CameraToWorld(const Vector3& p) const;

    bool mOrthographic = false;
    float mFieldOfView = 60.0f;
    float mOrthographicSize = 5.0f;
    float mNear = 0.3f;
    float mFar = 1000.0f;
    Rect mRect{0.0f, 0.0f, 1.0f, 1.0f};
    float mDepth = 0.0f;
    Color mBackground{0.19f, 0.30f, 0.47f, 1.0f};
    CameraClearFlags mClearFlags = CameraClearFlags::SolidColor;
    int mCullingMask = ~0;
};

}  // namespace platform
