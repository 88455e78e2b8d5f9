// The kernel caches what it would otherwise derive from the parent chain every time (hierarchy activity,
// world poses) and visits only the components that have work in a phase. These tests drive trees through
// random edits and compare the cached answers with ones derived from scratch.
#include "KernelFixture.h"

#include "platform/kernel/Matrix4x4.h"
#include "platform/kernel/Quaternion.h"

#include <algorithm>
#include <functional>
#include <random>
#include <ranges>

using namespace platform;

namespace {

/// activeInHierarchy as defined: active itself and every ancestor active (all objects here are in a live
/// scene and alive).
bool DerivedActive(const GameObject& go) {
    for (const Transform* t = &go.transform(); t; t = t->parent())
        if (!t->gameObject().activeSelf()) return false;
    return true;
}

Matrix4x4 DerivedMatrix(const Transform& t) {
    const Matrix4x4 local = Matrix4x4::TRS(t.localPosition(), t.localRotation(), t.localScale());
    return t.parent() ? DerivedMatrix(*t.parent()) * local : local;
}

Quaternion DerivedRotation(const Transform& t) {
    return t.parent() ? (DerivedRotation(*t.parent()) * t.localRotation()).normalized() : t.localRotation();
}

Vector3 DerivedScale(const Transform& t) {
    return t.parent() ? Vector3::Scale(DerivedScale(*t.parent()), t.localScale()) : t.localScale();
}

/// Ten objects in a random tree, with random activity and poses.
struct RandomForest {
    std::mt19937 rng{7};
    std::vector<GameObject*> objects;

    explicit RandomForest(int n) {
        for (int i = 0; i < n; ++i) {
            Transform* parent =
                objects.empty() || Pick(3) == 0 ? nullptr : &objects[Pick(objects.size())]->transform();
            objects.push_back(GameObject::Create(std::to_string(i), parent));
        }
    }
    size_t Pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); }
    float Value() { return std::uniform_real_distribution<float>(-3.0f, 3.0f)(rng); }
    GameObject& Any() { return *objects[Pick(objects.size())]; }

    /// One random edit of activity, parenting or a local or world value.
    void Edit() {
        GameObject& go = Any();
        Transform& t = go.transform();
        switch (Pick(7)) {
            case 0:
                go.SetActive(!go.activeSelf());
                break;
            case 1: {
                GameObject& other = Any();
                t.SetParent(Pick(4) == 0 ? nullptr : &other.transform(), Pick(2) == 0);  // cycles are refused
                break;
            }
            case 2:
                t.SetLocalPosition({Value(), Value(), Value()});
                break;
            case 3:
                t.SetLocalEulerAngles({Value() * 30, Value() * 30, Value() * 30});
                break;
            case 4:
                t.SetLocalScale({1.5f + Value() / 3, 1.0f, 0.5f + Value() / 6});
                break;
            case 5:
                t.SetPosition({Value(), Value(), Value()});
                break;
            default:
                t.SetRotation(Quaternion::Euler({0, Value() * 60, 0}));
                break;
        }
    }
};

}  // namespace

using CachedState = KernelTest;

TEST_F(CachedState, HierarchyActivityMatchesTheParentChainThroughRandomEdits) {
    RandomForest forest(10);
    for (int step = 0; step < 400; ++step) {
        forest.Edit();
        for (GameObject* go : forest.objects)
            ASSERT_EQ(go->activeInHierarchy(), DerivedActive(*go)) << go->name() << " after edit " << step;
    }
    // Copies take the activity of where they land, and follow their new parent.
    GameObject* off = GameObject::Create("off");
    off->SetActive(false);
    std::vector<GameObject*> copies;
    for (GameObject* go : forest.objects)
        copies.push_back(GameObject::Instantiate(*go, &off->transform()));
    for (bool on : {false, true}) {
        off->SetActive(on);
        for (GameObject* copy : copies)
            for (GameObject* part : copy->GetComponentsInChildren<Transform>(true) |
                                        std::views::transform([](Transform* t) { return &t->gameObject(); }))
                EXPECT_EQ(part->activeInHierarchy(), DerivedActive(*part)) << part->name();
    }
}

TEST_F(CachedState, WorldPosesMatchTheParentChainThroughRandomEdits) {
    RandomForest forest(10);
    for (int step = 0; step < 400; ++step) {
        forest.Edit();
        // Read only some objects each time, so that stale and fresh caches mix.
        for (int k = 0; k < 3; ++k) {
            const Transform& t = forest.Any().transform();
            const Matrix4x4 m = DerivedMatrix(t);
            const Vector3 p =
                t.parent() ? DerivedMatrix(*t.parent()).MultiplyPoint(t.localPosition()) : t.localPosition();
            // Exact: the cache holds what the chain computes, not an approximation.
            ASSERT_EQ(t.localToWorldMatrix().m, m.m) << t.Path() << " after edit " << step;
            ASSERT_EQ(t.position(), p) << t.Path();
            ASSERT_EQ(t.rotation(), DerivedRotation(t)) << t.Path();
            ASSERT_EQ(t.lossyScale(), DerivedScale(t)) << t.Path();
        }
    }
}

TEST_F(CachedState, PoseVersionChangesWithAnyAncestorAndOnlyThen) {
    GameObject* root = GameObject::Create("root");
    GameObject* mid = GameObject::Create("mid", &root->transform());
    GameObject* leaf = GameObject::Create("leaf", &mid->transform());
    GameObject* other = GameObject::Create("other");
    Transform& t = leaf->transform();
    struct Case {
        const char* what;
        std::function<void()> edit;
        bool changes;
    };
    const std::vector<Case> cases = {
        {"nothing", [] {}, false},
        {"root moves",
         [&] {
             root->transform().SetPosition({1, 0, 0});
         },
         true},
        {"root moves twice unread",
         [&] {
             root->transform().SetPosition({2, 0, 0});
             root->transform().SetPosition({3, 0, 0});
         },
         true},
        {"mid turns",
         [&] {
             mid->transform().SetLocalEulerAngles({0, 45, 0});
         },
         true},
        {"root scales",
         [&] {
             root->transform().SetLocalScale({2, 2, 2});
         },
         true},
        {"leaf itself",
         [&] {
             t.SetLocalPosition({0, 1, 0});
         },
         true},
        {"a sibling tree",
         [&] {
             other->transform().SetPosition({9, 9, 9});
         },
         false},
        {"reparented", [&] { mid->transform().SetParent(&other->transform(), false); }, true},
        {"activity", [&] { mid->SetActive(false); }, false},
    };
    for (const Case& c : cases) {
        (void)t.position();  // a reader syncs
        const uint32_t seen = t.poseVersion();
        c.edit();
        EXPECT_EQ(t.poseVersion() != seen, c.changes) << c.what;
        if (c.changes) {
            EXPECT_EQ(t.position(), DerivedMatrix(*t.parent()).MultiplyPoint(t.localPosition())) << c.what;
        }
    }
}

namespace {

/// Only Update, to show that the phase lists keep the frame's order.
class UpdateOnly : public ComponentT<UpdateOnly> {
public:
    UpdateOnly(std::vector<std::string>* journal, std::string tag)
        : mJournal(journal), mTag(std::move(tag)) {}
    void Start() override { mJournal->push_back(mTag + ":Start"); }
    void Update() override { mJournal->push_back(mTag + ":Update"); }
    std::vector<std::string>* mJournal;
    std::string mTag;
};

/// A subclass that overrides LateUpdate without restating ComponentT: it must still be called.
class LateRecorder : public Recorder {
public:
    using Recorder::Recorder;
    void LateUpdate() override { Note("LateUpdate(sub)"); }
};

}  // namespace

TEST_F(CachedState, ComponentsAddedLaterStillRunInObjectCreationOrder) {
    GameObject* first = GameObject::Create("first");
    GameObject* second = GameObject::Create("second");
    GameObject* third = GameObject::Create("third");
    third->AddComponent<UpdateOnly>(&j, "third");
    Frames(1);
    second->AddComponent<UpdateOnly>(&j, "second");
    Frames(1);
    first->AddComponent<UpdateOnly>(&j, "first");
    j.clear();
    Frames(2);
    EXPECT_EQ(j, (std::vector<std::string>{"first:Start", "first:Update", "second:Update", "third:Update",
                                           "first:Update", "second:Update", "third:Update"}));
}

TEST_F(CachedState, PhasesOfATypeAreFoundAndASubclassWithoutItsOwnCloneIsNotSkipped) {
    EXPECT_EQ(Component::PhasesOf<UpdateOnly>(), Component::kUpdatePhase);
    EXPECT_EQ(Component::PhasesOf<Recorder>(), Component::kAllPhases);
    EXPECT_EQ(Component::PhasesOf<Transform>(), 0);

    GameObject* go = GameObject::Create("go");
    go->AddComponent<LateRecorder>(&j, "sub");
    Frames(1);
    EXPECT_EQ(std::count(j.begin(), j.end(), "sub:LateUpdate(sub)"), 1);
}

TEST_F(CachedState, ObjectsAndComponentsLeavingMidFrameAreDroppedFromThePhaseLists) {
    // A component that destroys a later object and an earlier one's component during Update.
    struct Reaper : ComponentT<Reaper> {
        Ref<GameObject> victim;
        Ref<Component> part;
        void Update() override {
            if (GameObject* v = victim.get()) Object::DestroyImmediate(v);
            if (Component* p = part.get()) Object::DestroyImmediate(p);
        }
    };
    GameObject* early = GameObject::Create("early");
    Recorder& doomed = early->AddComponent<Recorder>(&j, "part");
    early->AddComponent<Recorder>(&j, "kept");
    GameObject* reaper = GameObject::Create("reaper");
    GameObject* late = GameObject::Create("late");
    late->AddComponent<Recorder>(&j, "late");
    Frames(1);
    Reaper& r = reaper->AddComponent<Reaper>();
    r.victim = late;
    r.part = &doomed;
    Frames(3);  // the reaper starts on the first of these and acts on its Update
    j.clear();
    Frames(2);
    std::erase(j, "kept:FixedUpdate");  // one or two fixed steps a frame
    EXPECT_EQ(j,
              (std::vector<std::string>{"kept:Update", "kept:LateUpdate", "kept:Update", "kept:LateUpdate"}));
}

TEST_F(CachedState, ComponentsSwitchedDuringTheFrameRunOncePerFrameWhileOnAndNeverWhileOff) {
    // During Update the first object switches a later component on and another off, spawns a component
    // and throws it away again, and deactivates a later object: each phase list must see the change at
    // once, never call anything twice, and keep no trace of the throwaway.
    struct Switcher : ComponentT<Switcher> {
        Recorder* wake = nullptr;
        Recorder* sleep = nullptr;
        GameObject* hide = nullptr;
        int frame = 0;
        void Update() override {
            ++frame;
            wake->SetEnabled(frame % 2 == 0);
            sleep->SetEnabled(frame % 2 == 1);
            hide->SetActive(frame % 3 != 0);
            Recorder& throwaway = gameObject().AddComponent<Recorder>();
            Object::DestroyImmediate(&throwaway);
        }
    };
    GameObject* first = GameObject::Create("first");
    GameObject* second = GameObject::Create("second");
    GameObject* third = GameObject::Create("third");
    Recorder& wake = second->AddComponent<Recorder>(&j, "wake");
    Recorder& sleep = second->AddComponent<Recorder>(&j, "sleep");
    third->AddComponent<Recorder>(&j, "hidden");
    Frames(1);  // all started
    Switcher& s = first->AddComponent<Switcher>();
    s.wake = &wake;
    s.sleep = &sleep;
    s.hide = third;
    Frames(1);  // the switcher starts and runs its first Update
    for (int frame = 2; frame <= 7; ++frame) {
        j.clear();
        Frames(1);
        std::vector<std::string> updates;
        for (const std::string& e : j)
            if (e.ends_with(":Update") || e.ends_with(":LateUpdate")) updates.push_back(e);
        std::vector<std::string> want;
        for (const char* phase : {":Update", ":LateUpdate"}) {
            want.push_back(std::string(frame % 2 == 0 ? "wake" : "sleep") + phase);
            if (frame % 3 != 0) want.push_back(std::string("hidden") + phase);
        }
        EXPECT_EQ(updates, want) << "frame " << frame;
    }
}
