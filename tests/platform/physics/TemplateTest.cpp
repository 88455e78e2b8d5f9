/*
 * Builds GameObject templates from JSON through TemplateFactory and checks the physics components
 * that come out. The first test follows a good document from parsing to template, then to an
 * instance in the PhysicsWorld, and reads the result back through component getters, world counts
 * and a raycast. The second feeds in one faulty component at a time and checks that Build returns
 * null and fills the error string with the file name, the entry's path and the reason.
 */
#include "PhysicsFixture.h"

#include "platform/kernel/TemplateFactory.h"
#include "platform/physics/PhysicsTemplates.h"
#include "platform/physics/PhysicsWorld.h"

#include <nlohmann/json.hpp>

using namespace platform;

class PhysicsTemplates : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        RegisterPhysicsTemplates();
    }
};

TEST_F(PhysicsTemplates, UnitTemplateBuildsStaysOutOfTheWorldAndInstantiatesIntoIt) {
    const auto doc = nlohmann::json::parse(R"({
        "name": "unit", "layer": "Player",
        "components": [
            {"type": "Rigidbody", "mass": 2, "drag": 0.5, "isKinematic": true,
             "constraints": ["FreezeRotationX", "FreezeRotationZ"]},
            {"type": "CapsuleCollider", "radius": 0.3, "height": 1.2, "center": [0, 0.6, 0]},
            {"type": "SphereCollider", "radius": 2, "isTrigger": true, "enabled": false}
        ],
        "children": [{"name": "shield", "components": [{"type": "BoxCollider", "size": [1, 2, 0.2]}]}]
    })");
    std::string error;
    GameObject* tpl = TemplateFactory::Build(doc, "unit.json", error);
    ASSERT_NE(tpl, nullptr) << error;
    // The template holds colliders, yet the world must count none until it is instantiated.
    EXPECT_EQ(PhysicsWorld::Get().colliderCount(), 0);

    GameObject* unit = GameObject::Instantiate(*tpl, {3, 0, 0}, Quaternion::identity());
    const auto* rb = unit->GetComponent<Rigidbody>();
    ASSERT_NE(rb, nullptr);
    EXPECT_FLOAT_EQ(rb->mass(), 2.0f);
    EXPECT_FLOAT_EQ(rb->drag(), 0.5f);
    EXPECT_TRUE(rb->isKinematic());
    EXPECT_EQ(rb->constraints(), kFreezeRotationX | kFreezeRotationZ);
    const auto* capsule = unit->GetComponent<CapsuleCollider>();
    EXPECT_FLOAT_EQ(capsule->height(), 1.2f);
    EXPECT_EQ(capsule->center(), (Vector3{0, 0.6f, 0}));
    const auto* sphere = unit->GetComponent<SphereCollider>();
    EXPECT_TRUE(sphere->isTrigger());
    EXPECT_FALSE(sphere->enabled());
    // The sphere collider is also on the unit but was loaded with enabled false, so it is not
    // counted.
    EXPECT_EQ(PhysicsWorld::Get().colliderCount(), 2);  // capsule and the child's box
    EXPECT_EQ(PhysicsWorld::Get().bodyCount(), 1);
    EXPECT_TRUE(rb->inWorld());

    // The copy is a body of its own: the ray finds the instance where it was placed.
    RaycastHit hit;
    // The capsule is 1.2 high around y 0.6, so its top is at 1.2 and the downward ray from y 5
    // meets it after 3.8 units, within the limit of 10.
    ASSERT_TRUE(Physics::Raycast(Ray({3, 5, 0}, {0, -1, 0}), 10, LayerMask::GetMask({"Player"}), hit));
    EXPECT_EQ(hit.rigidbody, rb);
}

TEST_F(PhysicsTemplates, BadFieldsAreReportedWithTheirEntry) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"type": "Rigidbody", "mass": 0})", "\"mass\" must be > 0"},
        {R"({"type": "Rigidbody", "masss": 1})", "unknown field \"masss\""},
        {R"({"type": "Rigidbody", "constraints": ["FreezeEverything"]})",
         "unknown constraint \"FreezeEverything\""},
        {R"({"type": "SphereCollider", "radius": "big"})", "\"radius\" must be a number"},
        {R"({"type": "CapsuleCollider", "direction": 3})", "\"direction\" must be"},
        {R"({"type": "BoxCollider", "size": [1, 0, 1]})", "\"size\" must be > 0"},
        {R"({"type": "BoxCollider", "center": [1, 2]})", "\"center\" must be [x, y, z]"},
    };
    for (const auto& [component, message] : cases) {
        // The inner braces make a one-element JSON array, which is why the error path below ends
        // in /components/0.
        nlohmann::json doc = {{"name", "x"}, {"components", {nlohmann::json::parse(component)}}};
        std::string error;
        EXPECT_EQ(TemplateFactory::Build(doc, "bad.json", error), nullptr) << component;
        EXPECT_NE(error.find("bad.json: /components/0"), std::string::npos) << error;
        EXPECT_NE(error.find(message), std::string::npos) << error;
    }
}
