#pragma once

#include "platform/kernel/Component.h"
#include "platform/kernel/Engine.h"
#include "platform/kernel/Fadeable.h"
#include "platform/kernel/GameObject.h"
#include "platform/kernel/Time.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

/// Every tween test starts and ends with an empty engine and no tweens.
class TweenTest : public ::testing::Test {
protected:
    void SetUp() override { platform::Engine::Reset(); }
    void TearDown() override { platform::Engine::Reset(); }
    static void Frames(int n, float dt = 1.0f / 30.0f) {
        for (int i = 0; i < n; ++i)
            platform::Engine::Tick(dt);
    }
    /// Ticks until `done` or `limit` frames; returns the frames ticked.
    template <class P>
    static int FramesUntil(P&& done, int limit, float dt = 1.0f / 30.0f) {
        int n = 0;
        while (!done() && n < limit) {
            platform::Engine::Tick(dt);
            ++n;
        }
        return n;
    }
    static platform::Transform& NewObject(const char* name = "obj") {
        return platform::GameObject::Create(name)->transform();
    }
};

/// A component with an opacity, like an image.
class FadeProbe : public platform::ComponentT<FadeProbe>, public platform::Fadeable {
public:
    float alpha() const override { return mAlpha; }
    void SetAlpha(float alpha) override { mAlpha = alpha; }
    float mAlpha = 1.0f;
};
