#pragma once

#include "hub/BattleResultPanel.h"

namespace Vantor {

class BattleTable;
class BossRoller;
class ConfigManager;

/// The win screen of a boss level, opened instead of the ordinary win screen: the fireworks, the win sound
/// and the unlocks, the win recorded once, then its reels draw a reward team (kind and star count). One
/// video re-roll is offered after the first roll; Next hands the drawn team to the team reveal panel and
/// starts the next battle 1.5 s later.
class BattleWinBossPanel : public platform::ComponentT<BattleWinBossPanel, BattleResultPanel> {
public:
    static constexpr const char* kName = "BattleWinBossPanel";

    BattleWinBossPanel() = default;
    BattleWinBossPanel(const BattleWinBossPanel& other) : ComponentT(other) {}

    /// Builds the screen (hidden) under `canvas` as "BattleWinBossPanel" with its reels, and adds the
    /// component.
    static BattleWinBossPanel& Build(platform::Transform& canvas);

    platform::Ref<BossRoller> mBossRoller;

    void Awake() override;

    /// Opens the screen.
    void ShowUp();
    void StartRoll() override;
    void RollFinish() override;
    void OnClickVideo() override;
    void PlayVideoSuccess() override;
    void OnClickNext() override;

    /// Whether the battle just fought is the current boss level: its level within the chapter is the boss
    /// stage + 1 (the stage is a 0-based row index). The boss-stage bookkeeping must be up to date for the
    /// table's chapter level.
    static bool IsBossLevel(const BattleTable& table, const ConfigManager& config);
};

}  // namespace Vantor
