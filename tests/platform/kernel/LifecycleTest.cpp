/*
 * Checks the order and timing of component callbacks, when destroyed objects really go, and how
 * lookups treat inactive objects. Recorders write each callback into the fixture's journal as
 * "tag:Callback", and the tests compare it whole or filtered by Only. Awake and OnEnable come at
 * once when a component is added to an active object, while Start and the update phases need a
 * frame, so where Frames is called decides what the journal may hold.
 */
#include "KernelFixture.h"

#include "platform/kernel/Ref.h"
#include "platform/kernel/Time.h"

#include <algorithm>

using namespace platform;
using Journal = std::vector<std::string>;

namespace {
// Keeps the entries that contain the text, in their order. It matches substrings, so "b:OnD" picks
// both OnDisable and OnDestroy of b.
Journal Only(const Journal& j, const std::string& what) {
    Journal out;
    std::copy_if(j.begin(), j.end(), std::back_inserter(out),
                 [&](const std::string& s) { return s.find(what) != std::string::npos; });
    return out;
}
}  // namespace

using Lifecycle = KernelTest;

TEST_F(Lifecycle, AddComponentAwakesAndEnablesAtOnceThenStartsNextFrameBeforeUpdate) {
    GameObject* go = GameObject::Create("a");
    go->AddComponent<Recorder>(&j);
    EXPECT_EQ(j, (Journal{"r:Awake", "r:OnEnable"}));
    Frames(1);
    // Start, Update, then one fixed step (1/30 s >= 0.02 s), then LateUpdate.
    EXPECT_EQ(j, (Journal{"r:Awake", "r:OnEnable", "r:Start", "r:Update", "r:FixedUpdate", "r:LateUpdate"}));
}

TEST_F(Lifecycle, ComponentAddedDuringUpdateStartsOnTheFollowingFrame) {
    struct Spawner : ComponentT<Spawner> {
        Journal* j = nullptr;
        void Update() override {
            // The frame count is already 1 during the first tick. Spawning in that frame alone
            // gives exactly one late Recorder.
            if (Time::frameCount() == 1) GameObject::Create("late")->AddComponent<Recorder>(j, "late");
        }
    };
    GameObject::Create("s")->AddComponent<Spawner>().j = &j;
    Frames(1);
    // By the time Update spawns the object, the starts of this frame are over, so its Start has to
    // wait for the next one.
    EXPECT_EQ(Only(j, "Start"), Journal{});
    Frames(1);
    EXPECT_EQ(Only(j, "Start"), Journal{"late:Start"});
}

TEST_F(Lifecycle, InactiveObjectAwakesOnFirstActivationAndDeactivationDisables) {
    GameObject* go = GameObject::Create("a");
    go->SetActive(false);
    go->AddComponent<Recorder>(&j);
    // While its object is inactive, a component does not even get Awake.
    EXPECT_TRUE(j.empty());
    Frames(2);
    EXPECT_TRUE(j.empty());
    go->SetActive(true);
    go->SetActive(false);
    go->SetActive(true);
    // Awake comes once, on the first activation; OnEnable comes on each.
    EXPECT_EQ(j, (Journal{"r:Awake", "r:OnEnable", "r:OnDisable", "r:OnEnable"}));
}

TEST_F(Lifecycle, ActivationReachesChildrenParentFirstAndDeactivationChildrenFirst) {
    GameObject* parent = GameObject::Create("p");
    parent->SetActive(false);
    GameObject* child = GameObject::Create("c", &parent->transform());
    parent->AddComponent<Recorder>(&j, "p");
    child->AddComponent<Recorder>(&j, "c");
    // The child's own flag is still on. It is inactive only because its parent is.
    EXPECT_FALSE(child->activeInHierarchy());
    parent->SetActive(true);
    EXPECT_EQ(j, (Journal{"p:Awake", "p:OnEnable", "c:Awake", "c:OnEnable"}));
    j.clear();
    parent->SetActive(false);
    // The reverse of activation: a child is disabled while its parent is still enabled.
    EXPECT_EQ(j, (Journal{"c:OnDisable", "p:OnDisable"}));
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
}

TEST_F(Lifecycle, DisabledComponentGetsNoUpdatesButStillAwakes) {
    GameObject* go = GameObject::Create("a");
    go->SetActive(false);
    auto& r = go->AddComponent<Recorder>(&j);
    // Switched off before the object is first activated, so Awake comes without OnEnable, and
    // Start is held back until the component is enabled.
    r.SetEnabled(false);
    go->SetActive(true);
    Frames(2);
    EXPECT_EQ(j, Journal{"r:Awake"});
    r.SetEnabled(true);
    Frames(1);
    // The number of fixed steps in a frame varies, so only the first four entries and the last are
    // compared. The size check also keeps begin() + 4 within the journal.
    ASSERT_GE(j.size(), 4u);
    EXPECT_EQ(Journal(j.begin(), j.begin() + 4), (Journal{"r:Awake", "r:OnEnable", "r:Start", "r:Update"}));
    EXPECT_EQ(j.back(), "r:LateUpdate");
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrameDestroyImmediateIsNot) {
    GameObject* a = GameObject::Create("a");
    a->AddComponent<Recorder>(&j, "a");
    GameObject* b = GameObject::Create("b");
    b->AddComponent<Recorder>(&j, "b");
    // A Ref tests false once its target is destroyed, so it can be checked where a plain pointer
    // would dangle.
    Ref<GameObject> ra(a), rb(b);

    Object::Destroy(a);
    EXPECT_TRUE(ra) << "Destroy waits for the end of the frame";
    Object::DestroyImmediate(b);
    EXPECT_FALSE(rb);
    EXPECT_EQ(Only(j, "b:OnD"), (Journal{"b:OnDisable", "b:OnDestroy"}));
    Frames(1);
    EXPECT_FALSE(ra);
    EXPECT_EQ(Only(j, "a:OnD"), (Journal{"a:OnDisable", "a:OnDestroy"}));
    EXPECT_EQ(Engine::ObjectCount(), 0u);
}

TEST_F(Lifecycle, DestroyedObjectStillRunsTheRestOfItsFrame) {
    struct SelfDestroy : ComponentT<SelfDestroy> {
        // Destroys its own object in the middle of Update. The Recorder on the same object must
        // still get its LateUpdate, and OnDestroy only at the end of the frame.
        void Update() override { Object::Destroy(&gameObject()); }
    };
    GameObject* go = GameObject::Create("a");
    go->AddComponent<SelfDestroy>();
    go->AddComponent<Recorder>(&j);
    Frames(1);
    EXPECT_EQ(Only(j, "Late"), Journal{"r:LateUpdate"});
    EXPECT_EQ(Only(j, "OnDestroy"), Journal{"r:OnDestroy"});
}

TEST_F(Lifecycle, DestroyingAParentTakesChildrenFirst) {
    GameObject* p = GameObject::Create("p");
    GameObject* c = GameObject::Create("c", &p->transform());
    p->AddComponent<Recorder>(&j, "p");
    c->AddComponent<Recorder>(&j, "c");
    Ref<GameObject> rc(c);
    // Only the parent is passed; the child goes with it, and its OnDestroy comes first.
    Object::DestroyImmediate(p);
    EXPECT_FALSE(rc);
    EXPECT_EQ(Only(j, "OnDestroy"), (Journal{"c:OnDestroy", "p:OnDestroy"}));
}

TEST_F(Lifecycle, RefsToDestroyedObjectsInContainersTestFalse) {
    std::vector<Ref<Recorder>> teams;
    for (int i = 0; i < 4; ++i)
        teams.emplace_back(&GameObject::Create("t")->AddComponent<Recorder>());
    // Destroys the whole object, at the end of the frame. The Ref points to the component, which
    // must count as gone along with its object.
    Object::Destroy(&teams[1]->gameObject());
    Object::DestroyImmediate(teams[3].get());  // the component alone
    Frames(1);
    std::vector<bool> alive;
    for (const auto& t : teams)
        alive.push_back(static_cast<bool>(t));
    EXPECT_EQ(alive, (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(std::count_if(teams.begin(), teams.end(), [](const auto& t) { return !t; }), 2);
    // Slots are reused by new objects, but old Refs never see them.
    for (int i = 0; i < 8; ++i)
        GameObject::Create("fresh")->AddComponent<Recorder>();
    // A Ref must tell its old target from a new object that took over the same slot.
    EXPECT_FALSE(teams[1]);
    EXPECT_FALSE(teams[3]);
}

TEST_F(Lifecycle, RemovedComponentIsGoneFromGetComponentAtOnce) {
    GameObject* go = GameObject::Create("a");
    auto& r = go->AddComponent<Recorder>();
    // From here on r dangles and must not be used.
    Object::DestroyImmediate(&r);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    Frames(1);
    EXPECT_EQ(go->components().size(), 1u);  // the Transform
}

TEST_F(Lifecycle, ObjectsCreatedAndDestroyedDuringUpdateAreSafe) {
    struct Churn : ComponentT<Churn> {
        std::vector<Ref<GameObject>> made;
        void Update() override {
            // Empty on the first Update; later it removes the 50 objects made in the frame before,
            // while the engine is still going through its components.
            for (auto& m : made)
                Object::DestroyImmediate(m.get());
            made.clear();
            for (int i = 0; i < 50; ++i)
                made.emplace_back(GameObject::Create("x"));
        }
    };
    GameObject::Create("c")->AddComponent<Churn>();
    Frames(10);
    // Ten rounds leave just the last batch: 50 objects and the one that carries Churn.
    EXPECT_EQ(Engine::ObjectCount(), 51u);
}

TEST_F(Lifecycle, FindByNameAndPathSkipsInactiveObjects) {
    GameObject* ui = GameObject::Create("MainUI");
    GameObject* panel = GameObject::Create("MainPanel", &ui->transform());
    GameObject* button = GameObject::Create("StartBut", &panel->transform());
    GameObject::Create("StartBut");  // another one elsewhere
    // The other StartBut has no parent, so the names along the path must match too, not just the
    // last one.
    EXPECT_EQ(GameObject::Find("MainUI/MainPanel/StartBut"), button);
    // A path may begin at any object, not only at a root.
    EXPECT_EQ(GameObject::Find("MainPanel/StartBut"), button);
    EXPECT_EQ(ui->transform().Find("MainPanel/StartBut"), &button->transform());
    EXPECT_EQ(button->transform().Path(), "MainUI/MainPanel/StartBut");
    panel->SetActive(false);
    // The button's own flag is still on, but with its parent inactive GameObject::Find passes over
    // it.
    EXPECT_EQ(GameObject::Find("MainUI/MainPanel/StartBut"), nullptr);
    EXPECT_EQ(ui->transform().Find("MainPanel/StartBut"), &button->transform())
        << "Transform.Find sees inactive";
    EXPECT_EQ(GameObject::Find("Nope"), nullptr);
}

TEST_F(Lifecycle, GetComponentsInChildrenHonoursInactive) {
    GameObject* root = GameObject::Create("root");
    GameObject* a = GameObject::Create("a", &root->transform());
    GameObject* b = GameObject::Create("b", &a->transform());
    a->AddComponent<Recorder>();
    b->AddComponent<Recorder>();
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>().size(), 2u);
    b->SetActive(false);
    // Inactive objects are left out unless true is passed.
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>().size(), 1u);
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>(true).size(), 2u);
    // The search upwards begins at the object itself, so b's own Recorder wins over a's, even with
    // b inactive.
    EXPECT_EQ(b->GetComponentInParent<Recorder>(), b->GetComponent<Recorder>());
}
