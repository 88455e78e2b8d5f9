#pragma once

#include "config/ConfigManager.h"
#include "platform/kernel/Component.h"
#include "platform/kernel/Ref.h"

#include <optional>
#include <string>
#include <vector>

namespace platform {
class Animator;
class Image;
class RectTransform;
class Transform;
}  // namespace platform

namespace Vantor {

class BattleWinBossPanel;

/// The two reels of the boss win screen: a unit kind and a star count (the reward team's level), drawn by
/// the weights of the boss roller entry of the current boss counter. The first roll draws the stars with the
/// first-roll weights, every later roll (the one video re-roll) with the re-roll weights.
///
/// Built by Build into the screen's reel window; its parts are found by name at Awake ("UnitReel/Image0"
/// ..., "StarReel/Image0" ...; entry 0 of each reel shows the result).
class BossRoller : public platform::ComponentT<BossRoller> {
public:
    static constexpr const char* kController = "BossRoller";
    static constexpr int kImageCount = 3;

    BossRoller() = default;
    /// Copies the settings; the copy finds its own images and belongs to no screen.
    BossRoller(const BossRoller& other);

    /// Builds both reels under `window` as "Roller" and adds the component.
    static BossRoller& Build(platform::Transform& window);

    std::vector<platform::Ref<platform::Image>> mImage1List;
    std::vector<platform::Ref<platform::Image>> mImage2List;
    platform::Ref<platform::Animator> mAnimator;
    /// One sprite per unit kind (kind k at k - 1) and per star count (s at s - 1).
    std::vector<std::string> mRobotSpriteList{
        "Team_Officer_Boss",  "Team_ChairThrower_Boss", "Team_Giant_Boss", "Team_Dog_Boss",
        "Team_StickMan_Boss", "Team_Bomber_Boss",       "Team_Magic_Boss"};
    std::vector<std::string> mStarSpriteList{"ui/level_1", "ui/level_2", "ui/level_3", "ui/level_4",
                                             "ui/level_5", "ui/level_6", "ui/level_7"};
    /// Rolls made on this screen.
    int mRollTime = 0;
    /// The entry in use; none before the first roll or without a boss roller table.
    std::optional<ConfigManager::BossRollerConfig> mConfig;
    int mResultRobot = 1;
    int mStarResult = 1;
    platform::Ref<BattleWinBossPanel> mBattleWinBossPanel;

    void Awake() override;
    void Update() override;

    /// Picks the entry of the current boss counter and starts both reels.
    void StartRoll();
    /// Animation event: draws the kind and the star count and shows them.
    void SetRollNumber();
    /// Animation event: hands back to the screen.
    void RollFinish();

    bool IsRolling() const { return mRolling; }

    /// The entry for boss counter `boss_index` (from 1): entry index - 1, the last entry past the list, the
    /// first below it; none for an empty list.
    static std::optional<ConfigManager::BossRollerConfig> ConfigFor(
        const std::vector<ConfigManager::BossRollerConfig>& list, int boss_index);
    /// The weighted pick for draw `x` (0 .. sum - 1): the first position whose running sum of `weights`
    /// reaches x + 1; 0 when none does.
    static int WeightedPosition(const std::vector<int>& weights, int x);
    /// WeightedPosition for a uniform draw over the weights' sum.
    static int DrawPosition(const std::vector<int>& weights);

private:
    void LayOutReels(float t);

    bool mRolling = false;
    /// The current roll has drawn its result.
    bool mDrawn = false;
};

}  // namespace Vantor
