/*
 * Keeps the list of enabled canvases, sorts the roots for drawing and fits each root to its pixel
 * area. OnEnable lists a canvas and places it, OnDisable takes it out, and GetRootCanvases filters
 * and orders the rest. UpdateRootTransform writes the centre and scale of the letterboxed
 * reference area into the root's transform, from which the widgets below inherit them.
 */
#include "platform/ui/Canvas.h"

#include "platform/kernel/GameObject.h"
#include "platform/kernel/Log.h"
#include "platform/render/Screen.h"
#include "platform/ui/ExactComponent.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIEventSystem.h"

#include <algorithm>
#include <tuple>

namespace platform {
namespace {

// Built on first use, so it does not depend on the initialisation order of other static objects.
std::vector<Ref<Canvas>>& Enabled() {
    static std::vector<Ref<Canvas>> canvases;
    return canvases;
}

}  // namespace

void Canvas::SetReferenceResolution(Vector2 size) {
    if (size.x < 1.0f || size.y < 1.0f) {
        Log::Error("Canvas '{}': reference resolution {}x{} refused (at least 1x1)", gameObject().name(),
                   size.x, size.y);
        return;
    }
    mReference = size;
}

bool Canvas::isRootCanvas() const {
    // The enabled flag is not checked, so disabling an outer canvas does not turn a nested one
    // into a root.
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (ExactComponent<Canvas>(t->gameObject())) return false;
    return true;
}

Canvas* Canvas::rootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    // There is no early exit: each canvas found higher up replaces the previous one, so the
    // topmost wins.
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (Canvas* c = ExactComponent<Canvas>(t->gameObject())) root = c;
    return root;
}

bool Canvas::usesCamera() const {
    const Camera* c = mCamera.get();
    return mRenderMode == RenderMode::ScreenSpaceCamera && c && c->isActiveAndEnabled();
}

Rect Canvas::pixelRect() const {
    return usesCamera() ? mCamera->pixelRect() : Screen::rect();
}

void Canvas::UpdateRootTransform() {
    if (!isRootCanvas()) return;
    RectTransform::Ensure(gameObject()).SetRootLayout(mReference);
    const Letterbox box = letterbox();
    const Vector2 centre = box.area().center();
    Transform& t = transform();
    t.SetPosition({centre.x, centre.y, 0.0f});
    t.SetRotation(Quaternion::identity());
    Vector3 parent_scale = t.parent() ? t.parent()->lossyScale() : Vector3::one();
    // A parent scale of zero is treated as 1 to avoid dividing by zero.
    auto safe = [](float s) { return s != 0.0f ? s : 1.0f; };
    // Dividing cancels the parent's scale: a box scale of 0.5 under a parent scaled by 2 gives a
    // local 0.25, which is 0.5 in the world.
    t.SetLocalScale(
        {box.scale / safe(parent_scale.x), box.scale / safe(parent_scale.y), 1.0f / safe(parent_scale.z)});
}

void Canvas::GetRootCanvases(std::vector<Canvas*>& out) {
    out.clear();
    for (const Ref<Canvas>& r : Enabled())
        if (Canvas* c = r.get(); c && c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
    // Camera canvases under overlays; among cameras by depth; then sorting order; then creation.
    auto key = [](const Canvas* c) {
        const bool camera = c->usesCamera();
        // Overlays all get depth 0, so sorting order decides among them. The instance id breaks
        // ties and keeps the order the same from frame to frame.
        return std::make_tuple(camera ? 0 : 1, camera ? c->mCamera->depth() : 0.0f, c->mSortingOrder,
                               c->GetInstanceID());
    };
    std::sort(out.begin(), out.end(), [&](const Canvas* a, const Canvas* b) { return key(a) < key(b); });
}

void Canvas::Awake() {
    RectTransform::Ensure(gameObject());
}

void Canvas::OnEnable() {
    auto& v = Enabled();
    std::erase_if(v, [](const Ref<Canvas>& r) { return !r; });
    v.emplace_back(this);
    Transform::NoteLayoutChange();
    UIEventSystem::Install();
    // Placed at once, so code reading the transform right after enabling need not wait for the
    // per-frame update.
    UpdateRootTransform();
}

void Canvas::OnDisable() {
    std::erase_if(Enabled(), [this](const Ref<Canvas>& r) { return !r || r.get() == this; });
}

}  // namespace platform
