/*
 * Tests three visual effect components: particle emitters, trails and floating texts. Emitters are
 * driven in two ways: with simulation off they only keep counters and play state, with it on they
 * hold real particles that Simulate moves forward. Trails and texts age through Engine::Tick, so
 * their tests count frames of 1/30 s against a set lifetime. The simulation switch belongs to the
 * ParticleEmitter class and not to one emitter, so the fixture turns it off before and after each
 * test.
 */
#include "platform/kernel/Engine.h"
#include "platform/kernel/GameObject.h"
#include "platform/kernel/Time.h"
#include "platform/kernel/Transform.h"
#include "platform/render/FloatingText.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/TrailRenderer.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

using namespace platform;

namespace {

class EffectComponents : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        ParticleEmitter::SetSimulation(false);
    }
    void TearDown() override {
        Engine::Reset();
        ParticleEmitter::SetSimulation(false);
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Engine::Tick(1.0f / 30.0f);
    }
    // The preset is checked here, so a misspelt name shows up as its own failure and not as odd
    // counts later in the test.
    static ParticleEmitter& Emitter(const std::string& preset) {
        GameObject* go = GameObject::Create("Emitter");
        auto& e = go->AddComponent<ParticleEmitter>();
        EXPECT_TRUE(e.SetPreset(preset));
        return e;
    }
};

TEST_F(EffectComponents, HeadlessEmittersKeepTheirStateButMakeNoParticles) {
    ParticleEmitter& e = Emitter("sparks");
    e.transform().SetPosition({1, 2, 3});
    EXPECT_FALSE(e.isPlaying());
    e.Play();
    EXPECT_TRUE(e.isPlaying());
    EXPECT_EQ(e.playCount(), 1);
    // Play alone already counts the preset's burst as emitted, even though no particle is made
    // while simulation is off.
    EXPECT_EQ(e.emittedCount(), e.presetData().burst);
    e.Emit(8);
    e.Emit(20);
    EXPECT_EQ(e.lastEmitCount(), 20);
    // The two Emit calls add 8 + 20 = 28 to the burst, while lastEmitCount keeps only the latest
    // request.
    EXPECT_EQ(e.emittedCount(), e.presetData().burst + 28);
    EXPECT_EQ(e.lastEmitPosition(), (Vector3{1, 2, 3}));
    e.Emit(0);
    EXPECT_EQ(e.lastEmitCount(), 20) << "nothing asked, nothing counted";
    Frames(5);
    EXPECT_TRUE(e.particles().empty());
    // A pass that does not loop ends by itself; a looping one plays until stopped.
    Frames(30);
    EXPECT_FALSE(e.isPlaying());
    e.SetLoop(true);
    e.Play();
    // 60 frames are two seconds, well beyond the 35 frames in which the pass without looping
    // ended.
    Frames(60);
    EXPECT_TRUE(e.isPlaying());
    e.Stop();
    EXPECT_FALSE(e.isPlaying());
}

TEST_F(EffectComponents, AnUnknownPresetIsRefusedAndTheOldOneKept) {
    ParticleEmitter& e = Emitter("coins");
    EXPECT_FALSE(e.SetPreset("glitter-bomb"));
    EXPECT_EQ(e.preset(), "coins");
    for (const std::string& name : ParticlePresets::Names())
        EXPECT_TRUE(e.SetPreset(name)) << name;
}

TEST_F(EffectComponents, SimulatedParticlesStartWhereTheyWereEmittedAndDie) {
    ParticleEmitter::SetSimulation(true);
    ParticleEmitter& e = Emitter("puff");
    e.transform().SetPosition({5, 0, 5});
    e.Emit(8);
    // The effect manager moves its emitters around: particles already out stay where they were.
    e.transform().SetPosition({-5, 0, -5});
    // A step of zero brings out the emitted particles without ageing or moving them, so their
    // start positions can be checked.
    e.Simulate(0.0f);
    ASSERT_EQ(e.particles().size(), 8u);
    for (const auto& p : e.particles())
        EXPECT_LT(Vector3::Distance(p.position, {5, 0, 5}), 0.5f);
    for (int i = 0; i < 20; ++i)
        e.Simulate(0.05f);
    for (const auto& p : e.particles())
        EXPECT_GT(p.position.y, 0.0f) << "puffs rise";
    // Together with the loop above this makes 40 steps of 0.05 s, two seconds in all.
    for (int i = 0; i < 20; ++i)
        e.Simulate(0.05f);
    EXPECT_TRUE(e.particles().empty()) << "every puff lives under two seconds";
}

TEST_F(EffectComponents, RatesEmitWhilePlayingAndDeactivatingClears) {
    ParticleEmitter::SetSimulation(true);
    ParticleEmitter& e = Emitter("fire");
    e.Play();
    for (int i = 0; i < 10; ++i)
        e.Simulate(0.1f);
    const size_t alive = e.particles().size();
    EXPECT_GT(alive, 5u);
    EXPECT_LE(alive, static_cast<size_t>(e.presetData().maxParticles));
    e.gameObject().SetActive(false);
    EXPECT_TRUE(e.particles().empty());
    EXPECT_FALSE(e.isPlaying());
    // A dormant emitter asked to emit counts the request but keeps nothing waiting.
    e.Emit(50);
    e.gameObject().SetActive(true);
    // Had the request been kept while the object was inactive, this step would bring its particles
    // out.
    e.Simulate(0.0f);
    EXPECT_TRUE(e.particles().empty());
}

TEST_F(EffectComponents, TrailsRecordTheWayAndForgetIt) {
    GameObject* go = GameObject::Create("Arrow");
    auto& trail = go->AddComponent<TrailRenderer>();
    trail.SetTime(0.2f);
    for (int i = 0; i < 5; ++i) {
        go->transform().SetPosition({static_cast<float>(i), 0, 0});
        Frames(1);
    }
    // The oldest point is four frames old, about 0.13 s, so with a lifetime of 0.2 s all five are
    // still there.
    ASSERT_EQ(trail.points().size(), 5u);
    EXPECT_EQ(trail.points().front().position, (Vector3{0, 0, 0}));
    // Standing still adds nothing; old points run out.
    Frames(10);
    ASSERT_EQ(trail.points().size(), 1u);
    EXPECT_EQ(trail.points().back().position, (Vector3{4, 0, 0}));
    // Without emission the head is no longer refreshed, so it runs out like any other point.
    trail.SetEmitting(false);
    Frames(10);
    EXPECT_TRUE(trail.points().empty());
    trail.SetEmitting(true);
    Frames(1);
    go->SetActive(false);
    EXPECT_TRUE(trail.points().empty()) << "a pooled projectile hidden and relaunched leaves no streak";
}

TEST_F(EffectComponents, TrailsKeepExactlyThePointsThatHaveNotRunOut) {
    // The rule written out: after each frame, drop what ran out, then add a point or refresh the head.
    struct Point {
        Vector3 position;
        double time;
    };
    std::deque<Point> expected;
    float time = 0.2f;
    const float min_distance = 0.05f;
    // Works as a plain reference model beside the real trail. Points are stored oldest first, so
    // expiry only has to look at the front, and a point whose age equals the lifetime stays.
    // Expiry runs even when not emitting, and before the distance test: if everything has run out,
    // a new point is added however small the move.
    auto sample = [&](const Vector3& p, bool emitting) {
        const double now = Time::time();
        while (!expected.empty() && now - expected.front().time > time)
            expected.pop_front();
        if (!emitting) return;
        if (expected.empty() || Vector3::Distance(expected.back().position, p) >= min_distance)
            expected.push_back({p, now});
        else
            expected.back().time = now;
    };

    GameObject* go = GameObject::Create("Arrow");
    auto& trail = go->AddComponent<TrailRenderer>();
    trail.SetTime(time);
    trail.SetMinVertexDistance(min_distance);
    struct Step {
        float dx;  // movement before the frame
        float dt = 1 / 30.0f;
        float new_time = 0;  // 0: unchanged
        bool emitting = true;
    };
    std::vector<Step> steps;
    // On i = 3, 10, 17 and so on the move is 0.01, under the minimum distance of 0.05, so the head
    // is refreshed where it stands and no point is added.
    for (int i = 0; i < 40; ++i)
        steps.push_back({i % 7 == 3 ? 0.01f : 0.3f});  // now and then too short a move for a point
    steps.push_back({0.3f, 1 / 30.0f, 0.1f});          // the trail shortens...
    for (int i = 0; i < 8; ++i)
        steps.push_back({0.3f});
    // Points dropped under the shorter lifetime must not come back when it grows to 0.5 s.
    steps.push_back({0.3f, 1 / 30.0f, 0.5f});  // ...and lengthens again
    for (int i = 0; i < 20; ++i)
        steps.push_back({0.3f});
    steps.push_back({0.0f, 1 / 30.0f, 0.2f, false});  // held still, not emitting
    for (int i = 0; i < 3; ++i)
        steps.push_back({0.0f, 1 / 30.0f, 0, false});
    // The lifetime is 0.2 s by now, so a frame of 0.8 s outlasts all stored points and the 0.01
    // move still starts a new one.
    steps.push_back({0.01f, 0.8f});  // a long frame: every point runs out, the head with them
    for (int i = 0; i < 30; ++i)
        steps.push_back({i < 10 ? 0.0f : 0.3f});

    float x = 0;
    for (size_t i = 0; i < steps.size(); ++i) {
        const Step& step = steps[i];
        if (step.new_time > 0) {
            time = step.new_time;
            trail.SetTime(time);
        }
        trail.SetEmitting(step.emitting);
        x += step.dx;
        go->transform().SetPosition({x, 0, 0});
        // The tick comes before the model's sample, so both take the same value of Time::time()
        // for this frame. That is what allows the exact comparison of times below.
        Engine::Tick(step.dt);
        sample({x, 0, 0}, step.emitting);
        // Reads happen at i = 4, 9, 14 and so on, leaving four frames in between for expired
        // points to pile up.
        if (i % 5 != 4) continue;  // reading the points every frame would hide what lingers unread
        const auto& points = trail.points();
        ASSERT_EQ(points.size(), expected.size()) << "frame " << i;
        for (size_t k = 0; k < points.size(); ++k) {
            EXPECT_EQ(points[k].position, expected[k].position) << "frame " << i << " point " << k;
            EXPECT_EQ(points[k].time, expected[k].time) << "frame " << i << " point " << k;
        }
    }
}

TEST_F(EffectComponents, FloatingTextsRiseForTheirDurationThenGo) {
    GameObject* go = GameObject::Create("Floating");
    auto& ft = go->AddComponent<FloatingText>();
    ft.SetDuration(0.5f);
    ft.Show("+25", Vector3{1, 0, 2});
    ft.Show("+5", go->transform());
    ASSERT_EQ(ft.Active().size(), 2u);
    EXPECT_EQ(ft.Active()[0]->text, "+25");
    EXPECT_EQ(ft.Active()[0]->color, ft.color());
    // Six frames are 0.2 s of the 0.5 s duration, a progress of about 0.4. The ten frames that
    // follow bring it to 0.53 s, past the end.
    Frames(6);
    EXPECT_GT(ft.Progress(*ft.Active()[0]), 0.3f);
    Frames(10);
    EXPECT_TRUE(ft.Active().empty());
    for (int i = 0; i < 100; ++i)
        ft.Show(std::to_string(i), Vector3{});
    // At most 64 of the 100 texts may remain, and the last one shown must be among them.
    EXPECT_LE(ft.Active().size(), 64u) << "a flood of kills keeps the newest";
    EXPECT_EQ(ft.Active().back()->text, "99");
}

}  // namespace
