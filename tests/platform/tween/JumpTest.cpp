#include "TweenFixture.h"

using namespace platform;

namespace {

TEST_F(TweenTest, JumpPeaksAtItsHeightHalfwayAndLandsOnTheTarget) {
    Transform& t = NewObject();
    t.SetPosition({0, 1, 0});
    Tween::Jump(t, {4, 1, 2}, 2.5f, 1, 1.0f).SetEase(Ease::Linear);
    Frames(15);
    EXPECT_NEAR(t.position().x, 2.0f, 1e-4f);
    EXPECT_NEAR(t.position().y, 3.5f, 1e-4f);
    EXPECT_NEAR(t.position().z, 1.0f, 1e-4f);
    Frames(15);
    EXPECT_EQ(t.position(), (Vector3{4, 1, 2}));
}

TEST_F(TweenTest, SeveralJumpsEachReachTheHeightAndTouchDownBetween) {
    Transform& t = NewObject();
    Tween::Jump(t, {6, 0, 0}, 1.0f, 3, 1.2f).SetEase(Ease::Linear);  // hops of 0.4 s
    Frames(6);                                                       // middle of the first hop
    EXPECT_NEAR(t.position().y, 1.0f, 1e-4f);
    Frames(6);  // between the first and the second hop
    EXPECT_NEAR(t.position().y, 0.0f, 1e-4f);
    EXPECT_NEAR(t.position().x, 2.0f, 1e-4f);
    Frames(6);  // middle of the second hop
    EXPECT_NEAR(t.position().y, 1.0f, 1e-4f);
    Frames(18);
    EXPECT_EQ(t.position(), (Vector3{6, 0, 0}));
}

}  // namespace
