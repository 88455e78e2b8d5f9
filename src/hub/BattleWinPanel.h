#pragma once

#include "hub/BattleResultPanel.h"

#include <string>
#include <vector>

namespace Vantor {

/// The win screen: the headline, the fireworks and the win sound; it unlocks the team kinds whose levels
/// the win has reached (and the second chapter), sends the progress event, records the win once, then its
/// reel multiplies and pays the battle's score. A video triples the payout; Next flies the coins and starts
/// the next battle half a second later.
class BattleWinPanel : public platform::ComponentT<BattleWinPanel, BattleResultPanel> {
public:
    static constexpr const char* kName = "BattleWinPanel";

    BattleWinPanel() = default;
    BattleWinPanel(const BattleWinPanel& other) : ComponentT(other) {}

    /// Builds the screen (hidden) under `canvas` as "BattleWinPanel" with its reel, and adds the component.
    static BattleWinPanel& Build(platform::Transform& canvas);

    void Awake() override;

    /// Opens the screen with `text` as its headline (see the class comment for what a win does).
    void ShowUp(const std::string& text);
    void StartRoll() override;
    void RollFinish() override;
    void OnClickVideo() override;
    void PlayVideoSuccess() override;
    void OnClickNext() override;

    /// The unlocks of a win at `level` (the level just won): every team kind whose unlock level it has
    /// reached joins the unlocked list, and the chapter-2 unlock when the battle table names the next level
    /// for it; the last one is left for the hub to announce. Returns the level-1 ids unlocked, in order
    /// (10000 for the chapter).
    static std::vector<int> UnlockForWin(int level);

private:
    /// The rate prompt is offered once per showing.
    bool mRateOffered = false;
};

}  // namespace Vantor
