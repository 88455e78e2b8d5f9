#pragma once

#include "hub/BattleResultPanel.h"

#include <string>

namespace Vantor {

/// The lose screen: the headline and the lose sound; it counts consecutive losses at the same level and
/// sends the failure event, records nothing (the same level comes again), and its reel multiplies and pays
/// the score the battle did collect. A video triples the payout; Next continues at once when the score was
/// at most 10, else after the flying coins.
class BattleLosePanel : public platform::ComponentT<BattleLosePanel, BattleResultPanel> {
public:
    static constexpr const char* kName = "BattleLosePanel";
    /// Scores up to this continue without the flying coins.
    static constexpr int kNoCoinsScore = 10;

    BattleLosePanel() = default;
    BattleLosePanel(const BattleLosePanel& other) : ComponentT(other) {}

    /// Builds the screen (hidden) under `canvas` as "BattleLosePanel" with its reel, and adds the component.
    static BattleLosePanel& Build(platform::Transform& canvas);

    void Awake() override;

    /// Opens the screen with `text` as its headline.
    void ShowUp(const std::string& text);
    void StartRoll() override;
    void RollFinish() override;
    void OnClickVideo() override;
    void PlayVideoSuccess() override;
    void OnClickNext() override;
};

}  // namespace Vantor
