#pragma once

#include "platform/kernel/Component.h"
#include "platform/kernel/Ref.h"
#include "platform/kernel/Vector3.h"

#include <string>
#include <vector>

namespace platform {
class Animator;
class Camera;
class Image;
class RectTransform;
}  // namespace platform

namespace Vantor {

class RobotTeam;

/// The team badge: a small overlay floating above a grid slot while the player handles a team. It shows
/// the team's icon, its level as a row of stars (red ones for levels 6 and 7) and whether a drop here
/// moves, merges or is refused; after a merge it plays the star-up animation of the new level.
///
/// One instance, `mInstance`, from Awake to OnDestroy. It sits on a root overlay canvas; its parts are the
/// children "Badge" (`mRect`, hidden between uses), "Badge/TeamIcon", "Badge/Status" and
/// "Badge/Stars/Star0" ... "Star4", found at Awake.
class RobotTeamUI : public platform::ComponentT<RobotTeamUI> {
public:
    static RobotTeamUI* mInstance;
    static constexpr const char* kHideDelayId = "RobotTeamUI_HideDelay";
    static constexpr int kStarCount = 5;
    /// Seconds the badge stays after a merge.
    static constexpr float kMergeBadgeSeconds = 1.0f;

    RobotTeamUI() = default;
    /// Copies the settings; the copy finds its own parts.
    RobotTeamUI(const RobotTeamUI& other);

    /// Builds the badge in the scene being built: a root overlay canvas named "RobotTeamUI" sorted at
    /// `sort_order`, its hidden widget tree, and the component.
    static RobotTeamUI& Create(int sort_order = 20);

    /// Turns a slot's world position into the badge's screen point; the main camera when unset.
    platform::Ref<platform::Camera> mCamera;
    platform::Ref<platform::RectTransform> mRect;
    /// Offset from the slot's screen point, as fractions of the screen width (x) and height (y).
    platform::Vector3 mOffset{0.0f, 0.15f, 0.0f};
    std::vector<platform::Ref<platform::Image>> mStarIcon;
    std::vector<platform::Ref<platform::Animator>> mStarAnimator;
    std::string mStarNormal = "badge_star";
    std::string mStarEmpty = "badge_star_empty";
    std::string mUpgradeSprite = "badge_star_red";
    platform::Ref<platform::Image> mTeamIcon;
    platform::Ref<platform::Image> mMoveOKIcon;
    std::string mOKSprite = "badge_move_ok";
    std::string mErrorSprite = "badge_move_error";

    /// Icon and status for `team` (the upgrade icon when a merge is possible, else a tick or a cross),
    /// then its stars at `position`.
    void UpdateUI(const platform::Vector3& position, const RobotTeam& team, bool is_move_ok = true,
                  bool is_upgrade_ok = false);
    /// Stars for `level` at `position`; shows the badge and cancels a pending hide.
    void UpdateUI(const platform::Vector3& position, int level);
    /// The star-up animation of a merge into `level`; hidden one second later.
    void MergeTeam(const platform::Vector3& position, int level);
    /// Hides the badge after `delay` seconds of game time (replacing a pending hide).
    void HideDelay(float delay);
    void UnLockSix(const RobotTeam& team) { (void)team; }

    bool IsShown() const;

    void Awake() override;
    void OnDestroy() override;

private:
    void Show();
    void Hide();
    void Place(const platform::Vector3& position);
    /// Full stars below `level`, empty ones above; the red stars of levels above 5.
    void SetStars(int level);
    void FireStar(int index, const char* trigger);
};

}  // namespace Vantor
