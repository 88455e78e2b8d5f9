/*
 * Puts a clean physics scene around each test and supplies builders for it. SetUp empties the
 * engine and names three layers, the static builders place objects in the world, Steps advances
 * it, and TearDown undoes layer settings and empties the engine again. ContactLog sits on an
 * object a test has built and turns the contact callbacks that arrive during Steps into strings
 * the test can compare.
 */
#pragma once

#include "platform/kernel/Engine.h"
#include "platform/kernel/GameObject.h"
#include "platform/kernel/LayerMask.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

/// Every physics test starts from an empty engine and world, with the game's layers named.
class PhysicsTest : public ::testing::Test {
protected:
    static constexpr int kPlayer = 8;
    static constexpr int kAI = 9;
    static constexpr int kGround = 10;

    void SetUp() override {
        platform::Engine::Reset();
        platform::LayerMask::Define(kPlayer, "Player");
        platform::LayerMask::Define(kAI, "AI");
        platform::LayerMask::Define(kGround, "Ground");
    }
    void TearDown() override {
        // Layer pairs that a test switched off are switched back on, so the next test starts with
        // collisions between all layers.
        for (int a = 0; a < platform::LayerMask::kMaxLayers; ++a)
            for (int b = 0; b < platform::LayerMask::kMaxLayers; ++b)
                platform::Physics::IgnoreLayerCollision(a, b, false);
        platform::Engine::Reset();
    }

    /// Frames of exactly one fixed step each.
    static void Steps(int n) {
        // Steps(30) thus advances 0.6 simulated seconds.
        for (int i = 0; i < n; ++i)
            platform::Engine::Tick(0.02f);
    }

    /// A static 40 x 1 x 40 box whose top face is y = 0.
    static platform::GameObject* Ground(int layer = kGround) {
        platform::GameObject* go = platform::GameObject::Create("ground");
        go->SetLayer(layer);
        // The box is 1 high and centred on its position, so -0.5 puts its top at 0. A ball of
        // radius 0.5 at y = 0.5 then just touches it.
        go->transform().SetPosition({0, -0.5f, 0});
        go->AddComponent<platform::BoxCollider>().SetSize({40, 1, 40});
        return go;
    }

    // The Rigidbody lets the ball fall; Ground and StaticBox have none and stay where they are
    // put.
    static platform::GameObject* Ball(const std::string& name, const platform::Vector3& at,
                                      float radius = 0.5f, int layer = 0) {
        platform::GameObject* go = platform::GameObject::Create(name);
        go->SetLayer(layer);
        go->transform().SetPosition(at);
        go->AddComponent<platform::Rigidbody>();
        go->AddComponent<platform::SphereCollider>().SetRadius(radius);
        return go;
    }

    // The size is in full edge lengths: {2, 2, 1} at z = 5 reaches from z = 4.5 to 5.5.
    static platform::GameObject* StaticBox(const std::string& name, const platform::Vector3& at,
                                           const platform::Vector3& size, int layer = 0,
                                           bool trigger = false) {
        platform::GameObject* go = platform::GameObject::Create(name);
        go->SetLayer(layer);
        go->transform().SetPosition(at);
        auto& box = go->AddComponent<platform::BoxCollider>();
        box.SetSize(size);
        box.SetIsTrigger(trigger);
        return go;
    }
};

/// Writes every contact callback of its object as "object:Kind:other".
class ContactLog : public platform::ComponentT<ContactLog> {
public:
    explicit ContactLog(std::vector<std::string>* journal = nullptr) : mJournal(journal) {}
    void OnCollisionEnter(const platform::Contact& c) override { Note("CollisionEnter", c); }
    void OnCollisionExit(const platform::Contact& c) override { Note("CollisionExit", c); }
    void OnTriggerEnter(const platform::Contact& c) override { Note("TriggerEnter", c); }
    void OnTriggerExit(const platform::Contact& c) override { Note("TriggerExit", c); }
    // The latest contact of either kind, enter or exit, kept even when there is no journal.
    platform::Contact last;

private:
    void Note(const char* kind, const platform::Contact& c) {
        last = c;
        if (mJournal)
            mJournal->push_back(gameObject().name() + ":" + kind + ":" +
                                (c.gameObject ? c.gameObject->name() : std::string("?")));
    }
    // Borrowed from the test, so it has to be alive whenever a callback arrives; null turns the
    // text off.
    std::vector<std::string>* mJournal;
};
