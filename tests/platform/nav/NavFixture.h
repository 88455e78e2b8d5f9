#pragma once

#include "platform/kernel/Engine.h"
#include "platform/kernel/GameObject.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

/// A 30 x 30 m stage with a 16 m wall across its middle (x -8..8 at z = 0): the way from z = -5 to z = 5
/// goes round one end of the wall.
class NavTest : public ::testing::Test {
protected:
    void SetUp() override { platform::Engine::Reset(); }
    void TearDown() override { platform::Engine::Reset(); }

    static platform::NavMeshObstacle Wall() { return {{0, 1, 0}, {16, 2, 1}, {}}; }

    static void BuildStage(float agent_radius = 0.4f) {
        platform::NavMeshBuildSettings s;
        s.agentRadius = agent_radius;
        ASSERT_TRUE(
            platform::NavMesh::Build(s, platform::NavMeshGround::Rectangle({0, 0, 0}, 30, 30), {Wall()}));
    }

    /// The same stage as physics: a ground box and the wall as a static box.
    static void BuildStageColliders() {
        platform::GameObject* ground = platform::GameObject::Create("ground");
        ground->transform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<platform::BoxCollider>().SetSize({30, 1, 30});
        const platform::NavMeshObstacle w = Wall();
        platform::GameObject* wall = platform::GameObject::Create("wall");
        wall->transform().SetPosition(w.center);
        wall->AddComponent<platform::BoxCollider>().SetSize(w.size);
    }

    /// A capsule unit (radius 0.3, 1 m tall, pivot at its feet) with a dynamic body and an agent.
    static platform::NavMeshAgent& Unit(const platform::Vector3& at, bool with_body) {
        platform::GameObject* go = platform::GameObject::Create("unit");
        go->transform().SetPosition(at);
        if (with_body) {
            auto& rb = go->AddComponent<platform::Rigidbody>();
            rb.SetConstraints(platform::kFreezeRotationX | platform::kFreezeRotationZ);
            auto& c = go->AddComponent<platform::CapsuleCollider>();
            c.SetRadius(0.3f);
            c.SetHeight(1.0f);
            c.SetCenter({0, 0.5f, 0});
        }
        return go->AddComponent<platform::NavMeshAgent>();
    }

    static void Frames(int n) {
        for (int i = 0; i < n; ++i)
            platform::Engine::Tick(1.0f / 30.0f);
    }

    static float Flat(const platform::Vector3& a, const platform::Vector3& b) {
        return std::hypot(a.x - b.x, a.z - b.z);
    }
};
