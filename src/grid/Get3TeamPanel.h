#pragma once

#include "core/BasePanel.h"
#include "grid/GetTeamPanel.h"
#include "platform/kernel/Ref.h"

#include <string>
#include <vector>

namespace platform {
class GameObject;
class Image;
class Transform;
}  // namespace platform

namespace Vantor {

class RobotTeam;

/// The three-team panel: the teams of a shop pack, placed on the grid at once and shown as a closed pack that
/// the player opens; collecting them makes them appear on the grid one after another.
///
/// Built by Build; its parts are found by name at Awake: "Backdrop", "Pack" (the pack icon, with
/// "OpenButton"), "Cards" ("Card0" ... "Card2") and "BackButton".
class Get3TeamPanel : public platform::ComponentT<Get3TeamPanel, BasePanel> {
public:
    static constexpr const char* kController = "Get3TeamPanel";
    static constexpr const char* kLevelPrefix = "LEVEL ";
    /// Id of the collect sequence (one at a time).
    static constexpr const char* kCollectId = "Get3TeamPanel_Collect";
    static constexpr int kCardCount = 3;
    /// Seconds between two teams appearing on the grid.
    static constexpr float kShowUpInterval = 0.2f;

    Get3TeamPanel() = default;
    /// Copies the settings; the copy finds its own parts and holds no team.
    Get3TeamPanel(const Get3TeamPanel& other);

    /// Builds the panel's widget tree under `canvas` as `name` (hidden) and adds the component.
    static Get3TeamPanel& Build(platform::Transform& canvas, const std::string& name);

    /// The teams the pack placed, in order, from GetTeams until the collect sequence ends.
    std::vector<platform::Ref<RobotTeam>> mTeamList;
    /// Level badge per level (element level - 1).
    std::vector<std::string> mTeamLevelSprite;

    /// Places each id by forced placement (an id that finds no room is skipped and its card hidden), keeps
    /// the teams hidden and shows them as a closed pack with `pack_icon`; the main panel hides.
    void GetTeams(const std::vector<int>& team_ids, const std::string& pack_icon);
    /// Opens the pack: the cards show.
    void Open3Pack();
    /// Collects: the panel hides, the teams appear on the grid one by one, the main panel comes back.
    void OnClickBack();
    /// Card-flip sound (animation event).
    void ChangeToFront();

    /// Shown and still taking input (not closing).
    bool IsOpen() const;
    /// The pack has been opened.
    bool IsPackOpened() const;
    /// The full-screen backdrop is up: the grid takes no input.
    bool IsBackdropShown() const;

    void Awake() override;

private:
    /// Every team of `mTeamList` still hidden appears, at once.
    void RevealAll();

    std::vector<RevealCard> mCards;
    platform::Ref<platform::GameObject> mBackdrop;
    platform::Ref<platform::GameObject> mPack;
    platform::Ref<platform::Image> mPackIcon;
    platform::Ref<platform::GameObject> mCardsRoot;
    platform::Ref<platform::GameObject> mBackButton;
};

}  // namespace Vantor
