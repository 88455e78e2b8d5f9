/*
 * Tests the row of stars shown above a unit: how many are filled, where the row lands on the
 * screen and when it hides. The fixture builds a fresh engine with a tagged main camera and then
 * the UI, and Frames() moves the clock on for the delayed hide.
 */
#include "battle/RobotUnitUI.h"

#include "platform/kernel/Engine.h"
#include "platform/kernel/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

using platform::GameObject;
using Vantor::RobotUnitUI;

namespace {

class RobotUnitUITest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Engine::Reset();
        GameObject* camera = GameObject::Create("Main Camera");
        camera->SetTag("MainCamera");
        camera->AddComponent<platform::Camera>();
        mUI = &RobotUnitUI::Create();
    }
    // Resets again so that no objects are left over for the next test.
    void TearDown() override { platform::Engine::Reset(); }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i)
            platform::Engine::Tick(1.0f / 30.0f);
    }
    std::vector<std::string> Stars() const {
        std::vector<std::string> out;
        for (const auto& star : mUI->mStarIcon)
            out.push_back(star->sprite());
        return out;
    }
    RobotUnitUI* mUI = nullptr;
};

}  // namespace

TEST_F(RobotUnitUITest, ALevelShowsThatManyFilledStarsAndTheRestEmpty) {
    ASSERT_EQ(mUI->mStarIcon.size(), 5u);
    EXPECT_FALSE(mUI->IsShown());
    mUI->UpdateUI({0, 0, 10}, 3);
    EXPECT_TRUE(mUI->IsShown());
    // The sprite names are read from the UI itself, so the test does not depend on which images
    // are used.
    const std::string f = mUI->mStarNormal, e = mUI->mStarEmpty;
    EXPECT_EQ(Stars(), (std::vector<std::string>{f, f, f, e, e}));
    // Straight ahead of the camera: the screen's centre, raised by the offset (headless, the screen is the
    // canvas's reference size, so pixels and canvas units agree).
    const platform::Vector2 at = mUI->mRect->anchoredPosition();
    EXPECT_NEAR(at.x, 0.0f, 0.5f);
    EXPECT_NEAR(at.y, 0.15f * static_cast<float>(platform::Screen::height()), 0.5f);
}

TEST_F(RobotUnitUITest, TheRowHidesAfterTheDelayUnlessShownAgain) {
    mUI->UpdateUI({0, 0, 10}, 1);
    mUI->HideDelay(0.5f);
    // Ten frames are a third of a second, so the 0.5 s hide is still pending when the row is shown
    // again.
    Frames(10);
    mUI->UpdateUI({0, 0, 10}, 2);  // cancels the pending hide
    // One more second goes well past the moment at which the first hide would have fired.
    Frames(30);
    EXPECT_TRUE(mUI->IsShown());
    mUI->HideDelay(0.5f);
    // Twenty frames are about 0.67 s, just beyond the delay.
    Frames(20);
    EXPECT_FALSE(mUI->IsShown());
}
