#pragma once

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorControllerLoader.h"
#include "platform/kernel/Engine.h"
#include "platform/kernel/GameObject.h"
#include "platform/kernel/Time.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

/// Every animator test starts with an empty engine and an empty controller library.
class AnimTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Engine::Reset();
        platform::AnimatorControllerLoader::Clear();
    }
    void TearDown() override {
        platform::Engine::Reset();
        platform::AnimatorControllerLoader::Clear();
    }
    static void Frames(int n, float dt = 1.0f / 30.0f) {
        for (int i = 0; i < n; ++i)
            platform::Engine::Tick(dt);
    }
    /// Parses a controller that the test knows to be valid.
    static std::shared_ptr<const platform::AnimatorController> Controller(const std::string& text) {
        std::string error;
        auto c = platform::AnimatorControllerLoader::Parse(text, "Test", "test.json", error);
        EXPECT_TRUE(c) << error;
        return c;
    }
    /// An active object with an animator playing `controller`.
    static platform::Animator& Spawn(std::shared_ptr<const platform::AnimatorController> controller,
                                     const char* name = "unit") {
        return platform::GameObject::Create(name)->AddComponent<platform::Animator>(std::move(controller));
    }
};

/// A component that writes every event it handles into a journal as "event@frame".
class EventSink : public platform::ComponentT<EventSink> {
public:
    void Listen(platform::Animator& animator, std::vector<std::string>& journal,
                const std::vector<std::string>& events) {
        for (const std::string& e : events) {
            animator.AddEventHandler(e, *this, [&journal, e] {
                journal.push_back(e + "@" + std::to_string(platform::Time::frameCount()));
            });
        }
    }
};
