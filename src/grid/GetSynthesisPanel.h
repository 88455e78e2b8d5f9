#pragma once

#include "core/BasePanel.h"
#include "grid/GetTeamPanel.h"
#include "platform/kernel/Color.h"
#include "platform/kernel/Ref.h"

#include <string>

namespace platform {
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace platform

namespace Vantor {

class RobotTeam;
struct TeamTradeOffer;

/// The trade panel: the roster's offer to take one of the player's level-1 teams for gold or for another
/// team. While it shows, the offered team dangles as if picked up and every other grid team is dimmed; the
/// player accepts by watching a rewarded video, or declines.
///
/// Built by Build; its parts are found by name at Awake: "Card1" (the team offered away), "Card2" with
/// "GlodShow" (gold image and "GoldNumber") and "TeamShow" (the team offered in return), "TradeButton" (the
/// video button) and "CloseButton". Build also connects the roster's trade offer to it (ConnectRoster).
class GetSynthesisPanel : public platform::ComponentT<GetSynthesisPanel, BasePanel> {
public:
    static constexpr const char* kController = "Panel";

    GetSynthesisPanel() = default;
    /// Copies the settings; the copy finds its own parts and holds no offer.
    GetSynthesisPanel(const GetSynthesisPanel& other);

    /// Builds the panel's widget tree under `canvas` as `name` (hidden) and adds the component.
    static GetSynthesisPanel& Build(platform::Transform& canvas, const std::string& name);

    /// The player's team offered away.
    platform::Ref<RobotTeam> mTeam;
    /// Template of the team offered in return; none for a gold offer.
    platform::Ref<RobotTeam> mTeam2;
    /// The offer is gold (the amount shown in mGoldNumberText).
    bool mIsTradeGold = false;
    platform::Ref<platform::Text> mGoldNumberText;
    /// The gold image of a gold offer.
    std::string mGoldProp = "ui/gold_pile";
    platform::Color mVideoFalseColor = GetTeamPanel::kVideoFalseColor;
    /// Level badge per level (element level - 1).
    std::vector<std::string> mTeamLevelSprite;

    /// The roster's trade offers open this panel from now on.
    void ConnectRoster();
    /// Opens the offer the roster made.
    void ShowOffer(const TeamTradeOffer& offer);
    /// Offers `team` for `goldNumber` gold.
    void GetSynthesis(RobotTeam* team, int goldNumber);
    /// Offers `team` for a team like `team2` (a template; the new team is created only on acceptance).
    void GetSynthesis2(RobotTeam* team, RobotTeam* team2);
    /// Accepts through a rewarded video.
    void OnClickTrade();
    /// The video's reward: the offered team leaves the grid, the gold or the new team arrives.
    void PlayVideoSuccess();
    /// Closes the offer (also the decline): the grid looks as before.
    void ShotThis();

    /// The gold of a gold offer.
    int goldNumber() const { return mGoldNumber; }
    /// Shown and still taking input (not closing).
    bool IsOpen() const;

    void Awake() override;
    void Update() override;

private:
    /// Card 1 shows the team offered away (an earlier offer still showing is undone first).
    void SetOfferedTeam(RobotTeam& team);
    /// Opens the panel; the offered team dangles and every other grid team is dimmed.
    void Present();
    /// Undoes the dangling and the dimming of the grid (once).
    void RestoreGrid();

    int mGoldNumber = 0;
    /// Id of the team offered in return, as it was offered.
    int mTeam2ID = 0;
    /// The grid is dimmed for the current offer.
    bool mIsDimmed = false;

    RevealCard mCard1;
    RevealCard mCard2;
    platform::Ref<platform::GameObject> mGoldShow;
    platform::Ref<platform::GameObject> mTeamShow;
    platform::Ref<platform::Image> mGoldImage;
    RewardVideoButton mVideoButton;
};

}  // namespace Vantor
