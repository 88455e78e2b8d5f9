#pragma once

#include "platform/kernel/Component.h"
#include "platform/kernel/Ref.h"

#include <string>
#include <vector>

namespace platform {
class Animator;
class Image;
class RectTransform;
class Transform;
}  // namespace platform

namespace Vantor {

class BattleLosePanel;
class BattleWinPanel;

/// The slot-machine reel of the win and lose screens: it draws the streak-balanced multiplier (1, 2 or 3),
/// spins for its "Roll" clip and pays the battle's score times the multiplier exactly once per roll. With a
/// multiplier above 1 the HUD's result score display counts the score up ("X2", "X3") and hands back with
/// ShowFinish; with 1 that comes a second later. ShowFinish hides the reel and returns to the screen.
///
/// Built by Build into a screen's reel window; its parts are found by name at Awake ("Reel/Image0" ...,
/// entry 0 shows the result, the others are decoys).
class ScalerRoller : public platform::ComponentT<ScalerRoller> {
public:
    static constexpr const char* kController = "ScalerRoller";
    /// Reel cell height (reference pixels) and the number of images on the reel.
    static constexpr float kCellHeight = 150;
    static constexpr int kImageCount = 3;
    /// Full turns of the reel during one roll.
    static constexpr int kTurns = 6;
    /// ShowFinish after a x1 roll, and its hand-back to the screen.
    static constexpr float kShowFinishDelay = 1.0f;
    static constexpr float kHandBackDelay = 0.3f;

    ScalerRoller() = default;
    /// Copies the settings; the copy finds its own images and belongs to no screen.
    ScalerRoller(const ScalerRoller& other);

    /// Builds the reel under `window` as "Roller" and adds the component.
    static ScalerRoller& Build(platform::Transform& window);

    std::vector<platform::Ref<platform::Image>> mImageList;
    std::vector<platform::Ref<platform::RectTransform>> mRectList;
    platform::Ref<platform::Animator> mAnimator;
    /// Sprites of the multipliers 1, 2 and 3, in that order.
    std::vector<std::string> mNumberSprite{"ui/level_1", "ui/level_2", "ui/level_3"};
    int mNumber = 1;
    int mStartRollMoney = 0;
    /// The screen it belongs to; exactly one is set.
    platform::Ref<BattleWinPanel> mBattleWinPanel;
    platform::Ref<BattleLosePanel> mBattleLosePanel;

    void Awake() override;
    void Update() override;

    /// Draws the multiplier and starts the reel.
    void StartRoll();
    /// Animation event: the result image shows the multiplier.
    void SetRollNumber();
    /// Animation event: pays the score times the multiplier (once per roll) and hands back to the screen.
    void RollFinish();
    /// Hides the reel and hands back to the screen again a moment later.
    void ShowFinish();

    /// A roll is under way (started and not yet paid).
    bool IsRolling() const { return mRolling; }
    /// Gold the last roll paid; 0 before.
    int paid() const { return mPaid; }

private:
    /// The screen's own RollFinish.
    void ShowFinishExe();
    /// Lays the reel's images out for the roll's progress `t` (0..1, eased).
    void LayOutReel(float t);

    bool mRolling = false;
    int mPaid = 0;
};

}  // namespace Vantor
