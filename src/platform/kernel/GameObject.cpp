/*
 * Creates, copies, activates, searches and destroys the nodes of the scene tree. Each node is
 * handed to Engine through Adopt, while parent and child links live in its Transform. Whether a
 * node is active is read from cached flags, so changes to the active flag, the parent or the scene
 * must refresh them before callbacks run. Activation and destruction walk the tree by recursion
 * and expect callbacks to alter it meanwhile, which is why they use copied child lists and index
 * loops.
 */
#include "platform/kernel/GameObject.h"

#include "platform/kernel/Engine.h"
#include "platform/kernel/Log.h"
#include "platform/kernel/RoutineScheduler.h"
#include "platform/kernel/Scene.h"
#include "platform/kernel/SceneManager.h"
#include "platform/kernel/Transform.h"

#include <algorithm>

namespace platform {

GameObject::GameObject(std::string name) {
    SetName(std::move(name));
}

GameObject::~GameObject() = default;

// Adopt comes first because it assigns the sequence number that Enrol copies into the Transform's
// sort key. The scene is set before the Transform is added, since Attach decides from it whether
// callbacks run at once.
GameObject* GameObject::Create(std::string name, Transform* parent) {
    auto* go = new GameObject(std::move(name));
    Engine::Adopt(go);
    go->SetScene(parent ? parent->gameObject().mScene : SceneManager::CreationScene());
    go->mTransform = &go->AddComponent<Transform>();
    if (parent) go->mTransform->SetParent(parent, false);
    return go;
}

bool GameObject::Alive(const Component& c) {
    return c.IsAlive();
}

std::vector<GameObject*> GameObject::ChildObjects() const {
    std::vector<GameObject*> out;
    out.reserve(mTransform->children().size());
    for (Transform* child : mTransform->children())
        out.push_back(&child->gameObject());
    return out;
}

GameObject* GameObject::ParentObject() const {
    Transform* p = mTransform->parent();
    return p ? &p->gameObject() : nullptr;
}

// Enrol stamps the sort key before any callback runs. The active state is tested again after
// RunAwake because Awake may deactivate or destroy this object, and then enabling must not follow.
// On an inactive object both calls wait for ActivateTree.
void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->mOwner = this;
    mComponents.push_back(std::move(component));
    Enrol(*c);
    if (!activeInHierarchy()) return;
    c->RunAwake();
    if (activeInHierarchy()) c->RunEnable();
}

void GameObject::SetScene(Scene* scene) {
    mScene = scene;
    mSceneLive = scene && scene->live();
}

// Works top-down, since each child reads its parent's freshly computed mChainActive. A child with
// mActiveSelf true under a deactivated parent thus gets false. The Transform is null while Create
// is still attaching it.
void GameObject::RefreshChainActive() {
    const Transform* parent = mTransform ? mTransform->parent() : nullptr;
    const bool chain = mActiveSelf && (!parent || parent->gameObject().mChainActive);
    mChainActive = chain;
    if (!mTransform) return;
    for (Transform* child : mTransform->children())
        child->gameObject().RefreshChainActive();
}

void GameObject::SetActive(bool active) {
    if (mActiveSelf == active || mDestroyed) return;
    // Callbacks depend on the effective state, not the flag: under an inactive parent, before and
    // after are both false and just the flag changes.
    const bool before = activeInHierarchy();
    mActiveSelf = active;
    RefreshChainActive();
    const bool after = activeInHierarchy();
    if (!before && after)
        ActivateTree();
    else if (before && !after)
        DeactivateTree();
}

// Two passes, so this object's components have all been through RunAwake before the first is
// enabled. Any callback may deactivate the object, hence the test before each step; it may also
// add components, which indexing survives where an iterator would not.
void GameObject::ActivateTree() {
    for (size_t i = 0; i < mComponents.size(); ++i) {
        if (!activeInHierarchy()) return;
        mComponents[i]->RunAwake();
    }
    for (size_t i = 0; i < mComponents.size(); ++i) {
        if (!activeInHierarchy()) return;
        mComponents[i]->RunEnable();
    }
    const std::vector<Transform*> children = mTransform->children();
    for (Transform* child : children) {
        GameObject& go = child->gameObject();
        if (go.IsAlive() && go.mActiveSelf && go.activeInHierarchy()) go.ActivateTree();
    }
}

// Children whose own flag is off were already inactive, so their subtrees are skipped. Routines
// are stopped after RunDisable, which also catches those started while disabling.
void GameObject::DeactivateTree() {
    const std::vector<Transform*> children = mTransform->children();
    for (Transform* child : children) {
        GameObject& go = child->gameObject();
        if (go.IsAlive() && go.mActiveSelf) go.DeactivateTree();
    }
    for (size_t i = 0; i < mComponents.size(); ++i) {
        Component& c = *mComponents[i];
        c.RunDisable();
        RoutineScheduler::Get().StopAll(c);
    }
}

void GameObject::SetLayerRecursively(int layer) {
    SetLayer(layer);
    for (Transform* child : mTransform->children())
        child->gameObject().SetLayerRecursively(layer);
}

void GameObject::SetSceneRecursive(Scene* scene) {
    SetScene(scene);
    for (Transform* child : mTransform->children())
        child->gameObject().SetSceneRecursive(scene);
}

void GameObject::DestroyNow() {
    if (mDestroyed) return;
    // Children go first, as they entered last.
    const std::vector<Transform*> children = mTransform->children();
    // Iterates over a copy because each child's DestroyNow erases that child from this Transform's
    // mChildren.
    for (Transform* child : children)
        child->gameObject().DestroyNow();
    for (size_t i = 0; i < mComponents.size(); ++i)
        mComponents[i]->RunDisable();
    mDestroyed = true;
    // Memory is not freed here: the next FlushDestroyed drops the dead object from Engine's lists,
    // so raw pointers held there stay valid until then.
    Engine::NoteDestroyed();
    for (size_t i = 0; i < mComponents.size(); ++i)
        if (mComponents[i]->IsAlive()) mComponents[i]->DestroyNow();
    if (Transform* p = mTransform->parent()) {
        auto& siblings = p->mChildren;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), mTransform), siblings.end());
        mTransform->mParent = nullptr;
    }
    Unregister();
}

// Called from the flush at the end of the frame, because erasing earlier would shift the indices
// of loops running over mComponents.
void GameObject::CompactComponents() {
    if (!mDeadComponents) return;
    mDeadComponents = false;
    std::erase_if(mComponents, [](const std::unique_ptr<Component>& c) { return !c->IsAlive(); });
}

// The key sorts by object first, then by a serial shared across objects: a component with key (5,
// 12) runs before one with (6, 9). It must not change once listed, as UnlistComponent finds the
// entry by binary search on it.
void GameObject::Enrol(Component& component) {
    static uint64_t attached = 0;
    component.mPhases = component.Phases();
    component.mOrderObject = mSequence;
    component.mOrderSerial = ++attached;
}

namespace {

// Compares from the last segment upwards: for "a/b" the object must be named b and its parent a.
// Running out of ancestors is a mismatch, while extra ancestors above are accepted.
bool PathMatches(const GameObject& go, const std::vector<std::string_view>& segments) {
    const Transform* t = &go.transform();
    for (size_t i = segments.size(); i-- > 0;) {
        if (!t || t->gameObject().name() != segments[i]) return false;
        t = t->parent();
    }
    return true;
}

// Empty segments are dropped, so "/a//b/" yields a and b, and "/" yields nothing. The views point
// into the caller's string.
std::vector<std::string_view> SplitPath(std::string_view path) {
    std::vector<std::string_view> out;
    size_t start = 0;
    while (start <= path.size()) {
        const size_t slash = path.find('/', start);
        const size_t end = slash == std::string_view::npos ? path.size() : slash;
        if (end > start) out.push_back(path.substr(start, end - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return out;
}

}  // namespace

GameObject* GameObject::Find(std::string_view name_or_path) {
    const bool rooted = !name_or_path.empty() && name_or_path.front() == '/';
    const std::vector<std::string_view> segments = SplitPath(name_or_path);
    if (segments.empty()) return nullptr;
    for (GameObject* go : Engine::Objects()) {
        if (!go->activeInHierarchy() || go->name() != segments.back()) continue;
        if (!PathMatches(*go, segments)) continue;
        if (rooted) {
            const Transform* top = &go->transform();
            // Climbs to the object matched by the first segment, one step for "/a/b", which must
            // then be a root. PathMatches has already shown that these parents exist.
            for (size_t i = 1; i < segments.size(); ++i)
                top = top->parent();
            if (top->parent()) continue;
        }
        return go;
    }
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (GameObject* go : Engine::Objects())
        if (go->activeInHierarchy() && go->mTag == tag) out.push_back(go);
    return out;
}

void GameObject::DontDestroyOnLoad(GameObject* object) {
    if (!object || !object->IsAlive()) return;
    Transform& root = *object->transform().root();
    if (&root != &object->transform())
        Log::Warning("DontDestroyOnLoad on a child ('{}'): its root is kept", object->name());
    root.gameObject().SetSceneRecursive(SceneManager::PersistentScene());
}

GameObject* GameObject::CopyTree(const GameObject& source, Transform* parent) {
    auto* go = new GameObject(source.name());
    Engine::Adopt(go);
    go->SetScene(parent ? parent->gameObject().mScene : SceneManager::CreationScene());
    go->mTag = source.mTag;
    go->mLayer = source.mLayer;
    go->mActiveSelf = source.mActiveSelf;
    // Build inactive: callbacks run once the whole tree exists.
    for (const auto& c : source.mComponents) {
        if (!c->IsAlive()) continue;
        std::unique_ptr<Component> copy = c->Clone();
        copy->mOwner = go;
        // Recorded as soon as it is cloned, because linking the copy and recursing into the
        // children both need it.
        if (c.get() == source.mTransform) go->mTransform = static_cast<Transform*>(copy.get());
        go->Enrol(*copy);
        go->mComponents.push_back(std::move(copy));
    }
    Transform& t = *go->mTransform;
    // The links are rebuilt by hand so that the copy refers to its own relatives rather than the
    // source's.
    t.mChildren.clear();
    t.mParent = nullptr;
    if (parent) {
        t.mParent = parent;
        parent->mChildren.push_back(&t);
    }
    t.ForgetWorld();
    // Must be set before the recursion, where each child copy reads its parent's value.
    go->mChainActive = go->mActiveSelf && (!parent || parent->gameObject().mChainActive);
    for (Transform* child : source.mTransform->children())
        CopyTree(child->gameObject(), &t);
    return go;
}

GameObject* GameObject::CopyForInstantiate(const GameObject& source, Transform* parent) {
    if (!source.IsAlive()) {
        Log::Error("Instantiate of a destroyed object");
        return nullptr;
    }
    GameObject* go = CopyTree(source, parent);
    // A copy made under a parent keeps the source's name unchanged.
    if (!parent) go->SetName(source.name() + "(Clone)");
    return go;
}

GameObject* GameObject::Instantiate(const GameObject& source, Transform* parent) {
    GameObject* go = CopyForInstantiate(source, parent);
    if (go && go->activeInHierarchy()) go->ActivateTree();
    return go;
}

GameObject* GameObject::Instantiate(const GameObject& source, const Vector3& position,
                                    const Quaternion& rotation, Transform* parent) {
    GameObject* go = CopyForInstantiate(source, parent);
    if (!go) return nullptr;
    // Placed before the callbacks run, so Awake and OnEnable see the final pose.
    go->transform().SetPosition(position);
    go->transform().SetRotation(rotation);
    if (go->activeInHierarchy()) go->ActivateTree();
    return go;
}

}  // namespace platform
