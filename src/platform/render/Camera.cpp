/*
 * Keeps the list of enabled cameras and converts points between world, viewport and screen space.
 * OnEnable and OnDisable maintain the list that main() and GetAllCameras() read. Screen and
 * viewport points convert through pixelRect(); viewport and world points convert through
 * HalfExtents() and the object's transform. Nothing derived is cached, so each conversion uses the
 * current pose, lens settings and screen size.
 */
#include "platform/render/Camera.h"

#include "platform/kernel/GameObject.h"
#include "platform/kernel/Log.h"
#include "platform/kernel/Mathf.h"
#include "platform/kernel/Ref.h"
#include "platform/render/Screen.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// Enabled cameras in the order they were enabled; entries of destroyed cameras test false.
std::vector<Ref<Camera>>& Enabled() {
    // Local to the function, so it is built on first use, whatever the order in which other
    // statics start.
    static std::vector<Ref<Camera>> cameras;
    return cameras;
}

bool Usable(const Camera* c) {
    return c && c->isActiveAndEnabled();
}

}  // namespace

Camera* Camera::main() {
    for (const Ref<Camera>& r : Enabled()) {
        Camera* c = r.get();
        if (Usable(c) && c->CompareTag("MainCamera")) return c;
    }
    return nullptr;
}

void Camera::GetAllCameras(std::vector<Camera*>& out) {
    out.clear();
    for (const Ref<Camera>& r : Enabled())
        if (Camera* c = r.get(); Usable(c)) out.push_back(c);
    // A plain sort could swap cameras of equal depth and so change which is drawn on top.
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->mDepth < b->mDepth; });
}

void Camera::OnEnable() {
    auto& v = Enabled();
    // Entries of destroyed cameras are dropped here too, so the list does not grow with dead ones.
    std::erase_if(v, [](const Ref<Camera>& r) { return !r; });
    v.emplace_back(this);
}

void Camera::OnDisable() {
    std::erase_if(Enabled(), [this](const Ref<Camera>& r) { return !r || r.get() == this; });
}

void Camera::SetFieldOfView(float degrees) {
    // The limit stays below 180 because HalfExtents() takes the tangent of half the angle, which
    // has no finite value at 90 degrees.
    mFieldOfView = Mathf::Clamp(degrees, 0.01f, 179.0f);
}

void Camera::SetOrthographicSize(float size) {
    mOrthographicSize = std::max(size, 0.0001f);
}

void Camera::SetClipPlanes(float near_plane, float far_plane) {
    // A NaN plane fails these comparisons and is refused. Planes of -1 and 10 pass only for an
    // orthographic camera.
    const bool ok = near_plane < far_plane && (mOrthographic || near_plane > 0.0f);
    if (!ok) {
        Log::Error("Camera '{}': clip planes {} .. {} are not usable; kept {} .. {}", gameObject().name(),
                   near_plane, far_plane, mNear, mFar);
        return;
    }
    mNear = near_plane;
    mFar = far_plane;
}

Rect Camera::pixelRect() const {
    const float x0 = Mathf::Clamp01(mRect.xMin()), x1 = Mathf::Clamp01(mRect.xMax());
    const float y0 = Mathf::Clamp01(mRect.yMin()), y1 = Mathf::Clamp01(mRect.yMax());
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // Edges are clamped, not the size: a rect from x 0.5 with width 1 on an 800 pixel screen
    // covers 400 to 800. The max keeps a rect of negative size from giving a negative width or
    // height.
    return Rect::MinMaxRect(x0 * w, y0 * h, std::max(x0, x1) * w, std::max(y0, y1) * h);
}

int Camera::pixelWidth() const {
    return static_cast<int>(std::lround(pixelRect().width));
}

int Camera::pixelHeight() const {
    return static_cast<int>(std::lround(pixelRect().height));
}

float Camera::aspect() const {
    const Rect r = pixelRect();
    // The fallback of 1 keeps HalfExtents() from returning a zero width, by which
    // WorldToViewportPoint() divides.
    return r.width > 0.0f && r.height > 0.0f ? r.width / r.height : 1.0f;
}

Vector2 Camera::HalfExtents() const {
    if (mOrthographic) return {mOrthographicSize * aspect(), mOrthographicSize};
    // A field of view of 90 degrees gives t = 1, so at aspect 2 the view reaches 2 sideways and 1
    // up at depth 1.
    const float t = std::tan(mFieldOfView * Mathf::Deg2Rad * 0.5f);
    return {t * aspect(), t};
}

Vector3 Camera::CameraToWorld(const Vector3& p) const {
    return transform().position() + transform().rotation() * p;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    Matrix4x4 flip;
    flip.m[2][2] = -1.0f;
    // Unit scale keeps the object's own scale out of the view.
    const Matrix4x4 camera_to_world =
        Matrix4x4::TRS(transform().position(), transform().rotation(), Vector3::one());
    return flip * camera_to_world.inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
    if (!mOrthographic) return Matrix4x4::Perspective(mFieldOfView, aspect(), mNear, mFar);
    const Vector2 half = HalfExtents();
    return Matrix4x4::Orthographic(-half.x, half.x, -half.y, half.y, mNear, mFar);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Vector3 local = transform().rotation().inverse() * (world - transform().position());
    const Vector2 half = HalfExtents();
    float nx = local.x / half.x;
    float ny = local.y / half.y;
    if (!mOrthographic) {
        // On the camera plane itself the point has no projection; keep it finite.
        const float z = std::fabs(local.z) > 1e-7f ? local.z : std::copysign(1e-7f, local.z);
        // Dividing by the signed depth mirrors x and y behind the camera. With half extents of 1,
        // local (1, 0, 2) gives nx 0.5 and viewport x 0.75.
        nx /= z;
        ny /= z;
    }
    return {(nx + 1.0f) * 0.5f, (ny + 1.0f) * 0.5f, local.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const {
    const Rect r = pixelRect();
    return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const {
    const Rect r = pixelRect();
    // An empty rectangle has no width to divide by, so the point falls on its centre.
    const float vx = r.width > 0.0f ? (screen.x - r.x) / r.width : 0.5f;
    const float vy = r.height > 0.0f ? (screen.y - r.y) / r.height : 0.5f;
    return {vx, vy, screen.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    const Vector2 half = HalfExtents();
    const float nx = viewport.x * 2.0f - 1.0f;
    const float ny = viewport.y * 2.0f - 1.0f;
    const float d = viewport.z;
    if (mOrthographic) return CameraToWorld({nx * half.x, ny * half.y, d});
    // Undoes the perspective divide: viewport x 0.75 at depth 2 with half extents of 1 gives nx
    // 0.5 and local x 1 again.
    return CameraToWorld({nx * half.x * d, ny * half.y * d, d});
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
    const Vector3 origin = ViewportToWorldPoint({viewport.x, viewport.y, mNear});
    if (mOrthographic) return Ray(origin, transform().rotation() * Vector3::forward());
    const Vector2 half = HalfExtents();
    // Half extents are measured at depth 1, so with z = 1 this direction runs from the camera's
    // position through the viewport point, and the origin on the near plane already lies on that
    // line.
    const Vector3 dir{(viewport.x * 2.0f - 1.0f) * half.x, (viewport.y * 2.0f - 1.0f) * half.y, 1.0f};
    return Ray(origin, transform().rotation() * dir);
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

}  // namespace platform
