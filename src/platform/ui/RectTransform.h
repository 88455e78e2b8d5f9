#pragma once

#include "platform/kernel/Component.h"
#include "platform/kernel/Matrix4x4.h"
#include "platform/kernel/Vector2.h"
#include "platform/kernel/Vector3.h"
#include "platform/render/Rect.h"

#include <array>

namespace platform {

class Canvas;
class GameObject;

/// The rectangle of a widget, beside its object's Transform. Anchors (normalized points of the parent's
/// rectangle), a pivot (normalized point of this rectangle), the anchored position (the pivot's offset from
/// the anchor reference point) and the size delta (size minus the anchors' span) place it in its parent, as
/// on the phone engine.
///
/// The anchored position is kept when the parent's rectangle changes: the Transform's local position follows.
/// Moving the Transform directly (a tween, a reparent) is adopted as a new anchored position the next time
/// the rectangle is read or laid out. Under a canvas, world coordinates are screen pixels (origin
/// bottom-left).
class RectTransform final : public ComponentT<RectTransform> {
public:
    /// The object's RectTransform, added when it has none.
    static RectTransform& Ensure(GameObject& object);

    Vector2 anchorMin() const { return mAnchorMin; }
    Vector2 anchorMax() const { return mAnchorMax; }
    void SetAnchorMin(Vector2 anchor);
    void SetAnchorMax(Vector2 anchor);
    void SetAnchors(Vector2 min, Vector2 max);
    Vector2 pivot() const { return mPivot; }
    void SetPivot(Vector2 pivot);
    Vector2 sizeDelta() const { return mSizeDelta; }
    void SetSizeDelta(Vector2 size_delta);
    /// The pivot's offset from the anchor reference point, in the parent's units.
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 position);
    /// Sets the size along the current anchors (size delta = size - the anchors' span of the parent).
    void SetSize(Vector2 size);

    /// The rectangle in local space; the pivot is at (0, 0).
    Rect rect() const;
    /// World corners: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(std::array<Vector3, 4>& corners) const;
    /// Bounds of the world corners on the screen, in pixels (origin bottom-left).
    Rect screenRect() const;
    /// The screen rectangle in console coordinates: 1080x1920 reference pixels, origin top-left (x, y is the
    /// top-left corner).
    Rect referenceRect() const;
    /// The point of this rectangle's plane under a screen point, in local space; false when the plane is
    /// seen edge-on.
    bool ScreenPointToLocalPoint(Vector2 screen, Vector2& local) const;
    /// The screen point lies on the rectangle.
    bool ContainsScreenPoint(Vector2 screen) const;

    /// The nearest canvas at or above this object; nullptr when none.
    Canvas* canvas() const;

    /// Re-applies anchors to this rectangle and everything below it, adopting direct Transform moves first.
    void LayoutSubtree() const { SyncSubtree(ParentRect(), false); }
    /// The same for the active objects only: the per-frame pass. An inactive subtree catches up when it is
    /// activated again (OnEnable), against its parents' rectangles at that moment.
    void LayoutActiveSubtree() const { SyncSubtree(ParentRect(), true); }

    /// An instantiated widget takes its place under its new parent at once (parents awake first).
    void Awake() override;
    /// The widgets below measure against another rectangle from now on.
    void OnDestroy() override;
    /// A widget shown again takes its place before anything reads or draws it (parents enable first).
    void OnEnable() override { Sync(ParentRect()); }

    /// rect() for a parent rectangle given by the caller (walks that carry rectangles down a laid-out tree).
    Rect RectIn(const Rect& parent) const;
    /// Whether a screen point lies on `rect` placed in the world by `to_world`; no layout is done.
    static bool HitAfterLayout(Vector2 screen, const Matrix4x4& to_world, const Rect& rect);

private:
    friend class Canvas;

    static bool LocalPointAfterLayout(Vector2 screen, const Matrix4x4& to_world, Vector2& local);

    /// The parent's rectangle (zero at the origin when the parent has no RectTransform).
    Rect ParentRect() const;
    Vector2 AnchorReference(const Rect& parent) const;
    /// A root canvas places its own transform.
    bool DrivenByCanvas() const;
    /// Brings the Transform's local position and the anchored position into agreement against `parent`.
    void Sync(const Rect& parent) const;
    /// Sync of this rectangle and those below it; objects that are not active themselves and their subtrees
    /// are skipped when `active_only`.
    void SyncSubtree(const Rect& parent, bool active_only) const;
    /// Syncs every RectTransform from the top of the chain down to this one.
    void SyncChain() const;
    /// Runs `change` on the rectangle with the subtree laid out before and after.
    template <class F>
    void Change(F&& change);
    /// A root canvas's rectangle: `size` around a centred pivot.
    void SetRootLayout(Vector2 size);

    Vector2 mAnchorMin{0.5f, 0.5f};
    Vector2 mAnchorMax{0.5f, 0.5f};
    Vector2 mPivot{0.5f, 0.5f};
    Vector2 mSizeDelta{100.0f, 100.0f};
    mutable Vector2 mAnchored;
    // The local position last written or adopted: a different one means the Transform was moved directly.
    mutable Vector2 mSyncedLocal;
};

}  // namespace platform
