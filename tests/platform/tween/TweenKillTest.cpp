/*
 * Checks how tweens end early: killed by id, by target, all at once, from their own callbacks, or
 * because their object was destroyed. A plain kill leaves values where they are and runs no
 * completion callbacks; a completing kill jumps to the end and runs what was still due. Both
 * return how many tweens they ended, and a sequence counts as one. The tests let tweens run for a
 * few frames, end them, then tick on to show that nothing further happens.
 */
#include "TweenFixture.h"

#include "platform/kernel/Object.h"

using namespace platform;
using Journal = std::vector<std::string>;

namespace {

TEST_F(TweenTest, KillByIdStopsWhereItIsOrCompletesToTheEnd) {
    Transform& a = NewObject("a");
    Transform& b = NewObject("b");
    Transform& c = NewObject("c");
    Journal j;
    Tween::Move(a, {1, 0, 0}, 1.0f).SetId("x").OnComplete([&] { j.push_back("a"); });
    Sequence s = Sequence::Create();
    s.Append(Tween::Move(b, {2, 0, 0}, 1.0f)).AppendCallback([&] { j.push_back("b-callback"); });
    s.SetId("x").OnComplete([&] { j.push_back("b"); });
    Tween::Move(c, {3, 0, 0}, 1.0f).SetId("other");
    Frames(10);
    const float aHeld = a.position().x;
    EXPECT_TRUE(Tween::IsTweening("x"));

    // The lone move and the sequence make 2; the move nested in the sequence is not counted
    // separately.
    EXPECT_EQ(Tween::Kill("x"), 2);
    EXPECT_FALSE(Tween::IsTweening("x"));
    EXPECT_TRUE(Tween::IsTweening("other"));
    // With the first 10 this makes 50 frames, well past the 30 each move needs, so a tween that
    // was still alive would have moved a or filled the journal. Only c, under the other id,
    // arrives.
    Frames(40);
    EXPECT_EQ(a.position().x, aHeld);
    EXPECT_TRUE(j.empty());
    EXPECT_EQ(c.position().x, 3.0f);

    Tween::Move(a, {5, 0, 0}, 1.0f).SetId("y").OnComplete([&] { j.push_back("a"); });
    Sequence s2 = Sequence::Create();
    s2.Append(Tween::Move(b, {6, 0, 0}, 1.0f)).AppendCallback([&] { j.push_back("b-callback"); });
    s2.SetId("y").OnComplete([&] { j.push_back("b"); });
    Frames(3);
    EXPECT_EQ(Tween::Kill("y", true), 2);
    EXPECT_EQ(a.position().x, 5.0f);
    EXPECT_EQ(b.position().x, 6.0f);
    // Completion follows creation order, and within the sequence the pending callback runs before
    // its OnComplete.
    EXPECT_EQ(j, (Journal{"a", "b-callback", "b"}));
    EXPECT_EQ(Tween::Kill("y"), 0);
}

TEST_F(TweenTest, KillAllWithAndWithoutCompletion) {
    Transform& t = NewObject();
    int done = 0;
    for (int i = 0; i < 3; ++i)
        Tween::Move(t, {1, 0, 0}, 1.0f).OnComplete([&] { ++done; });
    // A delayed call counts as a tween too. Completing it runs its callback at once, long before
    // the 5 seconds are over.
    Tween::DelayedCall(5.0f, [&] { ++done; });
    Frames(2);
    EXPECT_EQ(Tween::ActiveCount(), 4);
    EXPECT_EQ(Tween::KillAll(true), 4);
    EXPECT_EQ(done, 4);
    EXPECT_EQ(Tween::ActiveCount(), 0);

    Tween::DelayedCall(0.1f, [&] { ++done; });
    Tween::Scale(t, 3.0f, 0.1f).OnComplete([&] { ++done; });
    // Both are killed before their first frame. The 10 frames that follow cover 0.33 s, more than
    // the 0.1 s they needed, so an unchanged count proves the kill.
    EXPECT_EQ(Tween::KillAll(), 2);
    Frames(10);
    EXPECT_EQ(done, 4);
}

TEST_F(TweenTest, KillingFromInsideCallbacksIsSafe) {
    Transform& t = NewObject();
    Journal j;
    // A tween that kills itself from its own update.
    Tween self = Tween::Move(t, {1, 0, 0}, 1.0f).SetId("self");
    // The journal holds a single "self-update", so the kill takes effect before another update can
    // run.
    self.OnUpdate([&] {
        j.push_back("self-update");
        Tween::Kill("self");
    });
    // A sequence whose callback completes everything, itself included: the rest of it runs once, in order.
    Sequence s = Sequence::Create();
    s.AppendInterval(0.1f)
        .AppendCallback([&] {
            j.push_back("first");
            // Reached on frame 3, at 0.1 s. The whole sequence lasts 1.1 s, or 33 frames, while
            // the test ticks 20, so "second" and "seq-done" can come only from this completion.
            Tween::KillAll(true);
        })
        .AppendInterval(1.0f)
        .AppendCallback([&] { j.push_back("second"); });
    s.OnComplete([&] { j.push_back("seq-done"); });
    // The cancel-then-restart pattern: a callback kills an id and starts a new tween with it.
    Tween::DelayedCall(0.05f, [&] {
        // The kill has to come before the new call is given the id, or it would take out the new
        // call as well. It also hits the call whose callback is running, which must not disturb
        // the restart.
        Tween::Kill("again");
        Tween::DelayedCall(0.2f, [&] { j.push_back("again"); }).SetId("again");
    }).SetId("again");
    Frames(20);
    // The completing KillAll also finished the restarted delayed call, before the sequence's own rest.
    EXPECT_EQ(j, (Journal{"self-update", "first", "again", "second", "seq-done"}));
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, CompletingFromItsOwnCallbackFinishesAfterTheStep) {
    Transform& t = NewObject();
    int done = 0;
    Tween tween = Tween::Move(t, {4, 0, 0}, 1.0f).SetId("me").OnComplete([&] { ++done; });
    // The request arrives in the middle of the tween's own step. The tween still has to land on 4
    // and complete exactly once, although only a fraction of its second has passed.
    tween.OnUpdate([&] { Tween::Kill("me", true); });
    Frames(1);
    Frames(1);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(t.position().x, 4.0f);
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, TweenOnADestroyedObjectDoesNothingFurther) {
    GameObject* go = GameObject::Create("doomed");
    GameObject* other = GameObject::Create("other");
    int done = 0, updatesAfter = 0;
    bool destroyed = false;
    Tween move = Tween::Move(go->transform(), {1, 0, 0}, 1.0f).OnComplete([&] { ++done; }).OnUpdate([&] {
        if (destroyed) ++updatesAfter;
    });
    // Inside a sequence the dead object's tween goes quiet while the sequence carries on.
    int later = 0;
    Sequence s = Sequence::Create();
    s.Append(Tween::Scale(go->transform(), 2.0f, 0.5f).OnComplete([&] { ++done; }))
        .Join(Tween::Move(other->transform(), {0, 3, 0}, 0.5f))
        .AppendCallback([&] { ++later; });
    Frames(5);
    // Destruction is deferred to the end of the frame, so the tween may get one more update in the
    // next tick. That is why the count below allows 1 and not just 0.
    Object::Destroy(go);
    destroyed = true;
    Frames(1);  // destruction happens at the end of this frame
    EXPECT_FALSE(move.IsActive());
    Frames(30);  // under the address sanitizer any touch of the freed object would fail here
    EXPECT_EQ(done, 0);
    EXPECT_LE(updatesAfter, 1);
    // The sequence needs 15 frames. Its callback and the joined move on the other object still
    // finish, while the dead object's tween never reports completion.
    EXPECT_EQ(later, 1);
    EXPECT_EQ(other->transform().position().y, 3.0f);
}

TEST_F(TweenTest, LinkedTweenDiesWithItsOwnerAndKillByTargetFindsIt) {
    GameObject* owner = GameObject::Create("owner");
    FadeProbe& probe = GameObject::Create("image")->AddComponent<FadeProbe>();
    float value = 0.0f;
    // A value tween drives a lambda and has no object of its own; the link is what ties its life
    // to the owner.
    Tween linked = Tween::Value(0.0f, 10.0f, 1.0f, [&](float v) { value = v; }).SetLink(*owner);
    Tween fade = Tween::Fade(probe, 0.0f, 1.0f);
    Frames(3);
    Object::DestroyImmediate(owner);
    const float held = value;
    Frames(3);
    EXPECT_FALSE(linked.IsActive());
    EXPECT_EQ(value, held);
    // The target is the component itself, not its transform. The count of 1 shows that the fade
    // was still running after the other owner was destroyed.
    EXPECT_EQ(Tween::Kill(probe, true), 1);
    EXPECT_EQ(probe.alpha(), 0.0f);
    EXPECT_FALSE(fade.IsActive());
}

TEST_F(TweenTest, KillByTargetTakesEveryTweenOfThatTransformAndNoOther) {
    // A projectile thrown again kills its flight by its transform before the new one starts.
    Transform& shot = NewObject("shot");
    Transform& other = NewObject("other");
    Tween flight = Tween::Jump(shot, {4, 0, 0}, 1.0f, 1, 1.0f);
    Tween spin = Tween::LocalRotate(shot, Quaternion::Euler(0, 90, 0), 1.0f);
    // The lambda does nothing with the transform, so this one is found through its link. It makes
    // the third tween in the count below.
    Tween linked = Tween::Value(0.0f, 1.0f, 1.0f, [](float) {}).SetLink(shot);
    Tween elsewhere = Tween::Move(other, {0, 0, 5}, 1.0f);
    Frames(3);
    EXPECT_EQ(Tween::Kill(shot), 3);
    EXPECT_FALSE(flight.IsActive() || spin.IsActive() || linked.IsActive());
    EXPECT_TRUE(elsewhere.IsActive());
    EXPECT_EQ(Tween::Kill(shot), 0);
}

TEST_F(TweenTest, EveryKindOfTweenLandsExactlyOnItsEndValue) {
    Transform& t = NewObject();
    FadeProbe& probe = t.gameObject().AddComponent<FadeProbe>();
    t.SetPosition({0.3f, -1.7f, 2.9f});
    float value = 0.0f;
    float got = 0.0f;
    const Vector3 where{1.1f, 2.3f, -7.7f};
    const Vector3 scale{0.37f, 1.9f, 2.71f};
    const Quaternion turn = Quaternion::Euler(10.0f, 73.0f, -20.0f);
    // None of the six durations is a whole number of 1/30 s frames (0.37 s is 11.1 frames), so
    // each tween ends inside a frame. The eases include overshooting and bouncing ones.
    Tween::Move(t, where, 0.37f).SetEase(Ease::OutBack);
    Tween::Scale(t, scale, 0.41f).SetEase(Ease::OutElastic);
    Tween::Rotate(t, turn, 0.29f).SetEase(Ease::InOutCubic);
    Tween::Fade(probe, 0.13f, 0.33f).SetEase(Ease::OutBounce);
    Tween::Value([&] { return value; }, [&](float v) { value = v; }, 0.7f, 0.23f);
    Tween::Value(-3.3f, 9.1f, 0.31f, [&](float v) { got = v; }).SetEase(Ease::InBack);
    Frames(20);
    // Exact comparison is intended: adding a scaled difference to the start can be off in the last
    // bits, so the end value itself has to be assigned.
    EXPECT_EQ(t.position(), where);
    EXPECT_EQ(t.localScale(), scale);
    // Compared in normalised form, since normalising can change the last bits of the quaternion
    // built from the angles.
    EXPECT_EQ(t.rotation(), turn.normalized());
    EXPECT_EQ(probe.alpha(), 0.13f);
    EXPECT_EQ(value, 0.7f);
    EXPECT_EQ(got, 9.1f);
}

}  // namespace
