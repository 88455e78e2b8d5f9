/*
 * Answers questions about the widget tree, mostly from one walk over it. CollectDrawList visits
 * the root canvases and flattens them into a list, parents before children, with each graphic's
 * matrix, rectangle and raycast state. GetGraphicsInDrawOrder reads the list forwards; Raycast
 * reads it backwards, and the button and pointer queries build on its first hit. The matrices come
 * from the Transforms as they stand, so Raycast runs UpdateLayout before collecting.
 */
#include "platform/ui/UI.h"

#include "platform/input/Input.h"
#include "platform/kernel/Engine.h"
#include "platform/kernel/GameObject.h"
#include "platform/kernel/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ExactComponent.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace platform {
namespace {

struct DrawEntry {
    Graphic* graphic;
    bool blocks;  // no canvas group above lets raycasts through
    Matrix4x4 world;
    Rect rect;
};

// Walks a shown tree in draw order, carrying world matrices and rectangles down so that no widget
// recomputes its chain.
void Visit(GameObject& go, bool is_root, bool blocks, const Matrix4x4& parent_world, const Rect& parent_rect,
           std::vector<DrawEntry>& out) {
    const RectTransform* rt = nullptr;
    // Canvas and group state is read before any graphic is added, because it applies to this
    // object's own graphics as well, whatever the order of the components.
    for (const auto& c : go.components()) {
        if (!c->IsAlive()) continue;
        const std::type_info& type = typeid(*c);
        if (IsExactly<RectTransform>(type)) {
            rt = static_cast<const RectTransform*>(c.get());
        } else if (IsExactly<Canvas>(type)) {
            // A disabled nested canvas drops its whole subtree.
            if (!is_root && !c->enabled()) return;
        } else if (IsExactly<CanvasGroup>(type)) {
            // Once false, this stays false for everything below; it is passed by value, so
            // siblings are not affected. A disabled group has no say.
            if (c->enabled()) blocks = blocks && static_cast<const CanvasGroup&>(*c).blocksRaycasts();
        }
    }
    const Transform& t = go.transform();
    // A root may itself have parents, so it takes its full matrix; each level below then costs one
    // multiplication.
    const Matrix4x4 world =
        is_root ? t.localToWorldMatrix()
                : parent_world * Matrix4x4::TRS(t.localPosition(), t.localRotation(), t.localScale());
    // A widget under a plain object measures against a zero rectangle, as in layout.
    const Rect rect = rt ? rt->RectIn(parent_rect) : Rect{};
    // Without a RectTransform the object's own graphics are left out, but its children are still
    // visited.
    if (rt) {
        for (const auto& c : go.components()) {
            const std::type_info& type = typeid(*c);
            if (IsExactly<Transform>(type) || IsExactly<RectTransform>(type)) continue;
            if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->IsAlive() && g->enabled())
                out.push_back({g, blocks, world, rect});
        }
    }
    for (Transform* child : t.children()) {
        GameObject& next = child->gameObject();
        if (next.IsAlive() && next.activeSelf()) Visit(next, false, blocks, world, rect, out);
    }
}

// Rebuilt on every query; kept to reuse its storage.
std::vector<DrawEntry>& CollectDrawList() {
    static std::vector<DrawEntry> entries;
    static std::vector<Canvas*> roots;
    // The next call overwrites the returned list, so a caller must be done with it by then.
    entries.clear();
    Canvas::GetRootCanvases(roots);
    for (Canvas* root : roots)
        Visit(root->gameObject(), true, true, Matrix4x4::identity(), Rect{}, entries);
    return entries;
}

// Empty segments are dropped: "/a//b/" gives "a" and "b". The views point into `path`, which must
// outlive them.
std::vector<std::string_view> Split(std::string_view path) {
    std::vector<std::string_view> out;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string_view::npos) slash = path.size();
        if (slash > start) out.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return out;
}

bool InLiveScene(const GameObject& go) {
    return go.IsAlive() && go.scene() && go.scene()->live();
}

bool EndsWith(const GameObject& go, const std::vector<std::string_view>& segments) {
    const Transform* t = &go.transform();
    // Matches from the last segment upwards; the object may have further parents above the first
    // segment.
    for (size_t i = segments.size(); i-- > 0;) {
        if (!t || t->gameObject().name() != segments[i]) return false;
        t = t->parent();
    }
    return true;
}

}  // namespace

GameObject* UI::CreateWidget(std::string name, Transform* parent) {
    GameObject* go = GameObject::Create(std::move(name), parent);
    RectTransform::Ensure(*go);
    return go;
}

GameObject* UI::FindByPath(std::string_view path) {
    const std::vector<std::string_view> segments = Split(path);
    if (segments.empty()) return nullptr;
    std::string rest;
    for (size_t i = 1; i < segments.size(); ++i)
        rest += (i > 1 ? "/" : "") + std::string(segments[i]);
    // Several roots may share the name, so one without the rest of the path does not end the
    // search.
    for (GameObject* go : Engine::Objects()) {
        if (!InLiveScene(*go) || go->transform().parent() || go->name() != segments.front()) continue;
        if (rest.empty()) return go;
        if (Transform* t = go->transform().Find(rest)) return &t->gameObject();
    }
    // A single name is matched here against objects at any depth. Comparing the last segment first
    // spares most objects the vector walk.
    for (GameObject* go : Engine::Objects())
        if (InLiveScene(*go) && go->name() == segments.back() && EndsWith(*go, segments)) return go;
    return nullptr;
}

void UI::UpdateLayout() {
    static std::vector<Canvas*> roots;
    // The layout changes count when the pass last ran: until another widget moves, changes parents, is
    // added or removed, or a rectangle is edited (which lays its subtree out at once), a pass changes
    // nothing.
    static uint64_t laidOut = ~uint64_t{0};
    Canvas::GetRootCanvases(roots);
    // Done on every call and before the count is compared, so that any layout change it causes is
    // noticed at once.
    for (Canvas* root : roots)
        root->UpdateRootTransform();
    if (Transform::layoutChanges() == laidOut) return;
    for (Canvas* root : roots)
        if (const RectTransform* rt = ExactComponent<RectTransform>(root->gameObject()))
            rt->LayoutActiveSubtree();
    // Read after the pass, which may move tracked widgets itself; an earlier reading could make
    // the next call repeat the work.
    laidOut = Transform::layoutChanges();
}

void UI::GetGraphicsInDrawOrder(std::vector<Graphic*>& out) {
    out.clear();
    // Neither the choice of graphics nor their order depends on positions, so no layout is needed.
    for (const DrawEntry& e : CollectDrawList())
        out.push_back(e.graphic);
}

void UI::Raycast(Vector2 screen, std::vector<Graphic*>& out) {
    out.clear();
    UpdateLayout();
    const std::vector<DrawEntry>& entries = CollectDrawList();
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (!it->blocks || !it->graphic->raycastTarget()) continue;
        if (RectTransform::HitAfterLayout(screen, it->world, it->rect)) out.push_back(it->graphic);
    }
}

Graphic* UI::TopGraphicAt(Vector2 screen) {
    static std::vector<Graphic*> hits;
    Raycast(screen, hits);
    return hits.empty() ? nullptr : hits.front();
}

Button* UI::ButtonOf(const Graphic& graphic) {
    return graphic.gameObject().GetComponentInParent<Button>();
}

Button* UI::ButtonAt(Vector2 screen) {
    const Graphic* top = TopGraphicAt(screen);
    // Only the top-most target is asked: a graphic with no button above it hides a button that
    // lies behind.
    return top ? ButtonOf(*top) : nullptr;
}

bool UI::IsPointerOverUI() {
    const Vector3 p = Input::mousePosition();
    return IsPointerOverUI({p.x, p.y});
}

bool UI::IsPointerOverUI(Vector2 screen) {
    return TopGraphicAt(screen) != nullptr;
}

bool UI::IsShown(const GameObject& object) {
    if (!object.activeInHierarchy()) return false;
    const Canvas* top = nullptr;
    // One disabled canvas on the way up is enough to hide the object, and so is having no canvas
    // at all.
    for (const GameObject* go = &object; go; go = go->ParentObject())
        if (const Canvas* c = go->GetComponent<Canvas>()) {
            if (!c->enabled()) return false;
            top = c;
        }
    return top && CanvasGroup::GroupAlpha(object) > 0.0f;
}

}  // namespace platform
