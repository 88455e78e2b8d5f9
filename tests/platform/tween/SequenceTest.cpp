/*
 * Checks how a sequence lays tweens, pauses, callbacks and other sequences on one timeline and
 * plays them. Append puts an item at the current end, Join starts it together with the previous
 * item, and the Insert calls use an absolute time. The tests drive the engine by whole frames and
 * compare a journal of callbacks or the object's position with values worked out from the frame
 * length.
 */
#include "TweenFixture.h"

using namespace platform;
using Journal = std::vector<std::string>;

namespace {

TEST_F(TweenTest, SequenceRunsItemsInTimelineOrderAtTheirTimes) {
    Transform& t = NewObject();
    Journal j;
    auto note = [&](const char* what) {
        return [&j, what] { j.push_back(std::string(what) + "@" + std::to_string(Time::frameCount())); };
    };
    Sequence s = Sequence::Create();
    s.Append(Tween::Move(t, {1, 0, 0}, 0.2f).OnComplete(note("moved")))
        .AppendCallback(note("a"))
        .AppendInterval(0.3f)
        .AppendCallback(note("b"))
        .InsertCallback(0.1f, note("early"))
        .Append(Tween::Scale(t, 2.0f, 0.1f).OnComplete(note("scaled")));
    s.OnComplete(note("done"));
    // Move 0 to 0.2, pause to 0.5, scale to 0.6. The callbacks take no time, and the one inserted
    // at 0.1 does not move the end.
    EXPECT_FLOAT_EQ(s.Duration(), 0.6f);
    Frames(20, 0.05f);
    // Frame number is time divided by 0.05: 0.1 s is frame 2, 0.2 s frame 4, 0.5 s frame 10, 0.6 s
    // frame 12. At equal times a tween's completion comes before the callback appended after it,
    // and the sequence's own completion comes last.
    EXPECT_EQ(j, (Journal{"early@2", "moved@4", "a@4", "b@10", "scaled@12", "done@12"}));
    EXPECT_EQ(t.position().x, 1.0f);
    EXPECT_EQ(t.localScale().y, 2.0f);
}

TEST_F(TweenTest, OneHugeFrameVisitsEveryMomentInOrder) {
    Transform& t = NewObject();
    Journal j;
    float xWhenA = -1.0f;
    Sequence s = Sequence::Create();
    s.InsertCallback(0.0f, [&] { j.push_back("start"); })
        .Append(Tween::Move(t, {5, 0, 0}, 1.0f).OnComplete([&] { j.push_back("moved"); }))
        .AppendCallback([&] {
            // Read inside the callback because the same tick goes on to move the object back to 0;
            // afterwards the 5 could no longer be seen.
            xWhenA = t.position().x;
            j.push_back("a");
        })
        .Join(Tween::Move(t, {0, 0, 0}, 1.0f).OnComplete([&] { j.push_back("back"); }))
        .InsertCallback(1.5f, [&] { j.push_back("mid"); })
        .AppendCallback([&] { j.push_back("end"); });
    s.OnComplete([&] { j.push_back("done"); });
    Frames(1);  // created this frame: starts on the next
    Engine::Tick(30.0f);
    // The joined move starts with callback "a" at 1.0 and ends at 2.0, so "mid" at 1.5 falls
    // before "back", and "end" follows at 2.0.
    EXPECT_EQ(j, (Journal{"start", "moved", "a", "mid", "back", "end", "done"}));
    EXPECT_EQ(xWhenA, 5.0f);
    EXPECT_EQ(t.position().x, 0.0f);
}

TEST_F(TweenTest, AppendedTweenStartsWhereThePreviousOneLeftTheObject) {
    Transform& t = NewObject();
    Sequence s = Sequence::Create();
    s.Append(Tween::Move(t, {1, 0, 0}, 0.5f).SetEase(Ease::Linear))
        .Append(Tween::Move(t, {3, 0, 0}, 0.5f).SetEase(Ease::Linear));
    Frames(15);
    EXPECT_NEAR(t.position().x, 1.0f, 1e-5f);
    Frames(8);  // 0.2667 s into the second move, from 1 towards 3
    // Both moves were created with the object at 0, but the second reads its start when it begins.
    // With a start of 1 the expected x is about 2.07; a start taken at creation would give 1.6.
    EXPECT_NEAR(t.position().x, 1.0f + 2.0f * (8.0f / 15.0f), 1e-4f);
}

TEST_F(TweenTest, RestartingSequenceRewindsItsTweensAndRepeatsItsCallbacks) {
    Transform& t = NewObject();
    int hits = 0, innerDone = 0, steps = 0;
    Sequence inner = Sequence::Create();
    // The nested callback sits at the very end of each 0.4 s pass, so it also shows that a pass is
    // played out completely before the next one rewinds.
    inner.AppendInterval(0.1f).AppendCallback([&] { ++hits; });
    Sequence s = Sequence::Create();
    s.Append(Tween::Move(t, {2, 0, 0}, 0.3f).SetEase(Ease::Linear).OnComplete([&] {
         ++innerDone;
     })).Append(inner);
    s.SetLoops(3).OnStepComplete([&] { ++steps; });
    Frames(12);  // 0.4 s: the first pass ended
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(t.position().x, 2.0f);
    Frames(3);  // 0.1 s into the second pass: rewound and moving again
    // The rewound move starts from 0 again: a third of the way to 2. Had it read its start afresh,
    // it would stand still at 2.
    EXPECT_NEAR(t.position().x, 2.0f / 3.0f, 1e-4f);
    Frames(30);
    EXPECT_EQ(hits, 3);
    EXPECT_EQ(innerDone, 3);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(t.position().x, 2.0f);
}

TEST_F(TweenTest, YoyoSequencePlaysBackSilentlyAndEndsAtTheStart) {
    Transform& t = NewObject();
    int calls = 0;
    Sequence s = Sequence::Create();
    s.Append(Tween::Move(t, {1, 0, 0}, 0.5f).SetEase(Ease::Linear)).AppendCallback([&] { ++calls; });
    s.SetLoops(2, LoopType::Yoyo);
    Frames(20);
    // The turn comes at frame 15, so frame 20 is 5 frames into the way back.
    EXPECT_NEAR(t.position().x, 1.0f - 5.0f / 15.0f, 1e-4f);
    Frames(20);
    EXPECT_EQ(t.position().x, 0.0f);
    // The callback lies exactly at the turning point and runs on the way forward only.
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, SequenceRefusesItemsOnceRunningAndTweensThatAlreadyBelongSomewhere) {
    Transform& t = NewObject();
    Tween move = Tween::Move(t, {1, 0, 0}, 0.5f);
    Sequence a = Sequence::Create();
    Sequence b = Sequence::Create();
    a.Append(move);
    b.Append(move);  // already in a: ignored
    b.Append(a);
    a.Append(b);  // would contain itself: ignored
    // Counting the refused move as well would give 1.0 here.
    EXPECT_FLOAT_EQ(b.Duration(), 0.5f);
    EXPECT_FLOAT_EQ(a.Duration(), 0.5f);
    move.SetDelay(3.0f);  // timing of a nested tween belongs to its sequence: ignored
    EXPECT_FLOAT_EQ(b.Duration(), 0.5f);
    Frames(2);
    b.AppendInterval(5.0f);  // started: ignored
    // 2 frames are enough to count as started; an accepted interval would make this 5.5.
    EXPECT_FLOAT_EQ(b.Duration(), 0.5f);
}

}  // namespace
