/*
 * Computes a widget's rectangle from its parent's and keeps its anchored position and its
 * Transform's local position in agreement. Sizes come down from the parents and do not depend on
 * positions, while Sync settles the position, using mSyncedLocal to tell which side moved. Edits
 * of anchors, pivot and size go through Change, which lays the subtree out around them. World and
 * screen queries call SyncChain first, because a world matrix depends on the position of every
 * ancestor; the functions ending in AfterLayout skip that and rely on the caller having done it.
 */
#include "platform/ui/RectTransform.h"

#include "platform/kernel/GameObject.h"
#include "platform/render/Letterbox.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ExactComponent.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform {
namespace {

Vector2 Lerp(Vector2 a, Vector2 b, Vector2 t) {
    return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}

RectTransform* RectOf(const Transform* t) {
    return t ? ExactComponent<RectTransform>(t->gameObject()) : nullptr;
}

}  // namespace

RectTransform& RectTransform::Ensure(GameObject& object) {
    if (auto* rt = ExactComponent<RectTransform>(object)) return *rt;
    return object.AddComponent<RectTransform>();
}

void RectTransform::Awake() {
    // The per-frame layout pass runs only after a tracked widget moved or changed parents.
    transform().SetLayoutTracked(true);
    // Keeps the next UI::UpdateLayout from skipping its pass.
    Transform::NoteLayoutChange();
    Sync(ParentRect());
}

void RectTransform::OnDestroy() {
    transform().SetLayoutTracked(false);
    Transform::NoteLayoutChange();
}

template <class F>
void RectTransform::Change(F&& change) {
    // The first pass adopts direct Transform moves, here and below, while the old anchors and size
    // still hold; adopted after the edit, they would be measured from the wrong reference point.
    // The second pass moves the Transforms to fit the edit.
    SyncSubtree(ParentRect(), false);
    change();
    SyncSubtree(ParentRect(), false);
}

void RectTransform::SetRootLayout(Vector2 size) {
    const Vector2 centre{0.5f, 0.5f};
    // An unchanged root is spared both subtree passes of Change.
    if (mSizeDelta == size && mAnchorMin == centre && mAnchorMax == centre && mPivot == centre) return;
    Change([&] {
        mAnchorMin = mAnchorMax = mPivot = centre;
        mSizeDelta = size;
    });
}

void RectTransform::SetAnchorMin(Vector2 anchor) {
    Change([&] { mAnchorMin = anchor; });
}

void RectTransform::SetAnchorMax(Vector2 anchor) {
    Change([&] { mAnchorMax = anchor; });
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    Change([&] {
        mAnchorMin = min;
        mAnchorMax = max;
    });
}

void RectTransform::SetPivot(Vector2 pivot) {
    Change([&] { mPivot = pivot; });
}

void RectTransform::SetSizeDelta(Vector2 size_delta) {
    Change([&] { mSizeDelta = size_delta; });
}

void RectTransform::SetSize(Vector2 size) {
    // Inverts RectIn: with a parent 1000 wide and anchors at 0 and 1, a size of 900 is stored as a
    // delta of -100.
    const Vector2 span = ParentRect().size();
    SetSizeDelta(
        {size.x - span.x * (mAnchorMax.x - mAnchorMin.x), size.y - span.y * (mAnchorMax.y - mAnchorMin.y)});
}

Vector2 RectTransform::anchoredPosition() const {
    Sync(ParentRect());
    return mAnchored;
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
    const Rect parent = ParentRect();
    // Without this first Sync, a pending direct move would be adopted by the second one and
    // overwrite `position`. The size does not change, so the rectangles below need no pass.
    Sync(parent);
    mAnchored = position;
    Sync(parent);
}

Rect RectTransform::ParentRect() const {
    const RectTransform* parent = RectOf(transform().parent());
    return parent ? parent->rect() : Rect{};
}

Rect RectTransform::rect() const {
    return RectIn(ParentRect());
}

Rect RectTransform::RectIn(const Rect& parent) const {
    const Vector2 span = parent.size();
    // With a parent 400 wide, anchors at 0.25 and 0.75 and a delta of 20, the width is 400 * 0.5 +
    // 20 = 220; a pivot of 0.5 then puts the left edge at -110.
    const Vector2 size{span.x * (mAnchorMax.x - mAnchorMin.x) + mSizeDelta.x,
                       span.y * (mAnchorMax.y - mAnchorMin.y) + mSizeDelta.y};
    return {-mPivot.x * size.x, -mPivot.y * size.y, size.x, size.y};
}

Vector2 RectTransform::AnchorReference(const Rect& parent) const {
    // When the anchors are apart, the pivot picks the point between them: anchors 0 and 1 with
    // pivot 0.5 give the parent's middle.
    const Vector2 a = Lerp(mAnchorMin, mAnchorMax, mPivot);
    return {parent.x + parent.width * a.x, parent.y + parent.height * a.y};
}

bool RectTransform::DrivenByCanvas() const {
    const Canvas* c = ExactComponent<Canvas>(gameObject());
    // A nested canvas does not count: it follows its anchors like any other widget.
    return c && c->isRootCanvas();
}

void RectTransform::Sync(const Rect& parent) const {
    if (DrivenByCanvas()) return;
    const Vector3 local = transform().localPosition();
    const Vector2 now{local.x, local.y};
    const Vector2 reference = AnchorReference(parent);
    // With the reference at x 100 and the widget at 110, a tween to 130 is adopted as an anchored
    // x of 30. If instead the reference moves to 120 while the widget stays put, the anchored 10
    // is kept and the Transform goes to 130.
    if (!(now == mSyncedLocal)) {
        mAnchored = now - reference;
        mSyncedLocal = now;
        return;
    }
    const Vector2 want = reference + mAnchored;
    if (!(want == now)) transform().SetLocalPosition({want.x, want.y, local.z});
    mSyncedLocal = want;
}

void RectTransform::SyncSubtree(const Rect& parent, bool active_only) const {
    Sync(parent);
    // Carried down so that the children need not climb back up through ParentRect.
    const Rect mine = RectIn(parent);
    // Widgets under a plain (non-rect) child measure against a zero rectangle, as that child has none.
    auto visit = [active_only](auto&& self, const Transform& t, const Rect& r) -> void {
        for (const Transform* child : t.children()) {
            const GameObject& go = child->gameObject();
            if (!go.IsAlive() || (active_only && !go.activeSelf())) continue;
            if (const RectTransform* rt = RectOf(child))
                rt->SyncSubtree(r, active_only);
            else
                self(self, *child, Rect{});
        }
    };
    visit(visit, transform(), mine);
}

void RectTransform::SyncChain() const {
    std::vector<const RectTransform*> chain;
    for (const Transform* t = &transform(); t; t = t->parent())
        if (const RectTransform* rt = RectOf(t)) chain.push_back(rt);
    // The top comes first: a child's reference point is taken from the rectangle above it, so a
    // root canvas must be current before its widgets are synced.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        // The screen or the canvas's camera may have changed since the frame began.
        if ((*it)->DrivenByCanvas())
            ExactComponent<Canvas>((*it)->gameObject())->UpdateRootTransform();
        else
            (*it)->Sync((*it)->ParentRect());
    }
}

void RectTransform::GetWorldCorners(std::array<Vector3, 4>& corners) const {
    SyncChain();
    const Rect r = rect();
    const Matrix4x4 m = transform().localToWorldMatrix();
    corners[0] = m.MultiplyPoint({r.xMin(), r.yMin(), 0.0f});
    corners[1] = m.MultiplyPoint({r.xMin(), r.yMax(), 0.0f});
    corners[2] = m.MultiplyPoint({r.xMax(), r.yMax(), 0.0f});
    corners[3] = m.MultiplyPoint({r.xMax(), r.yMin(), 0.0f});
}

Rect RectTransform::screenRect() const {
    std::array<Vector3, 4> c;
    GetWorldCorners(c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vector3& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return Rect::MinMaxRect(x0, y0, x1, y1);
}

Rect RectTransform::referenceRect() const {
    const Rect s = screenRect();
    const Letterbox box = Letterbox::OfScreen();
    // The y axis flips here: the screen's top edge, yMax, becomes the smaller y.
    const Vector2 top_left = box.ScreenToTopLeft({s.xMin(), s.yMax()});
    const Vector2 bottom_right = box.ScreenToTopLeft({s.xMax(), s.yMin()});
    return Rect::MinMaxRect(top_left.x, top_left.y, bottom_right.x, bottom_right.y);
}

bool RectTransform::ScreenPointToLocalPoint(Vector2 screen, Vector2& local) const {
    SyncChain();
    return LocalPointAfterLayout(screen, transform().localToWorldMatrix(), local);
}

bool RectTransform::LocalPointAfterLayout(Vector2 screen, const Matrix4x4& to_world, Vector2& local) {
    // Screen points are lines along world z: cut the line with the rectangle's plane (local z = 0).
    const Matrix4x4 to_local = to_world.inverse();
    const Vector3 a = to_local.MultiplyPoint({screen.x, screen.y, 0.0f});
    const Vector3 b = to_local.MultiplyPoint({screen.x, screen.y, 1.0f});
    const float dz = b.z - a.z;
    if (std::fabs(dz) < 1e-6f) return false;
    // Solves a.z + t * dz = 0: with a.z = -2 and b.z = -1, dz is 1 and t is 2.
    const float t = -a.z / dz;
    local = {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    // A collapsed rectangle (scaled to 0) has no inverse; mapping back exposes it.
    const Vector3 back = to_world.MultiplyPoint({local.x, local.y, 0.0f});
    return std::fabs(back.x - screen.x) < 0.5f && std::fabs(back.y - screen.y) < 0.5f;
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
    SyncChain();
    return HitAfterLayout(screen, transform().localToWorldMatrix(), rect());
}

bool RectTransform::HitAfterLayout(Vector2 screen, const Matrix4x4& to_world, const Rect& r) {
    // Most widgets are nowhere near the point: reject on the corners' bounds before inverting anything.
    float x0 = 1e30f, x1 = -1e30f, y0 = 1e30f, y1 = -1e30f;
    for (const Vector2 corner :
         {r.min(), r.max(), Vector2{r.xMin(), r.yMax()}, Vector2{r.xMax(), r.yMin()}}) {
        const Vector3 w = to_world.MultiplyPoint({corner.x, corner.y, 0.0f});
        x0 = std::min(x0, w.x);
        x1 = std::max(x1, w.x);
        y0 = std::min(y0, w.y);
        y1 = std::max(y1, w.y);
    }
    // The bounds of a rotated rectangle reach past its edges, so a point inside them still needs
    // the exact test below.
    if (screen.x < x0 || screen.x > x1 || screen.y < y0 || screen.y > y1) return false;
    Vector2 local;
    return LocalPointAfterLayout(screen, to_world, local) && r.Contains(local);
}

Canvas* RectTransform::canvas() const {
    return gameObject().GetComponentInParent<Canvas>();
}

}  // namespace platform
