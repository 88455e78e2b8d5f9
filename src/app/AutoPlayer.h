#pragma once

#include "platform/console/CommandResult.h"

#include <nlohmann/json_fwd.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <vector>

namespace app {

/// How the bot plays.
struct AutoPlaySettings {
    /// Battles to play before the run ends.
    int battles = 1;
    /// Chance to stop the arrow inside the great bound (0..1).
    double skill = 0.5;
    /// Seed of the bot's own decisions (the game's random stream is not touched).
    uint64_t seed = 0;
    /// With a seed the calendar clock is pinned too (daily and weekly checks), so that a run repeats.
    bool pinClock = false;
    /// Press the video buttons of the result screens (setting `autoplay.videos`).
    bool videos = true;
    /// Game seconds a fight may last (setting `autoplay.battle_limit`).
    double battleLimit = 180;
    /// Unscaled game seconds the hub, a result screen or a transition may go without the bot making
    /// progress before the run is declared stuck.
    double stuckLimit = 120;
    /// Leave a fight that passes `battleLimit` with the HUD's back button, as a player would, and go on,
    /// instead of ending the run (the soak, which checks what the transitions leave behind, sets it).
    bool abandonStalledFights = false;

    /// The defaults with `autoplay.videos` and `autoplay.battle_limit` read from the settings; false (with
    /// `error` set) when a setting is not a valid value.
    static bool FromSettings(AutoPlaySettings& out, std::string& error);
};

/// One finished battle as the bot saw it, at the moment the next hub was ready.
struct AutoPlayBattle {
    int index = 0;
    int level = 0;
    bool win = false;
    /// Left with the back button after passing the fight's limit (see `abandonStalledFights`).
    bool abandoned = false;
    std::string rating;
    int score = 0;
    /// Gold once the result screen has paid and the next hub is built.
    long long gold = 0;
    int teams = 0;
    /// Fight seconds of game time.
    double gameSeconds = 0;
    /// Wall milliseconds from the start press to the next hub.
    long long wallMs = 0;
    /// Cheapest purchase (team or slot) the next hub offers, in gold; -1 when everything is sold out.
    long long buyPrice = -1;
};

/// Plays the game as a player would, through the console only: it reads `state`, `buttons` and `battle` and
/// acts with `click`, `drag` — the commands a player's presses map to. Between battles it closes whatever
/// panel opened (taking card 1, claiming, declining the trade offer), merges equal teams, buys teams and
/// slots while the gold suffices, then watches the aiming arrow and presses start inside the great bound
/// with probability `skill` (otherwise outside it). After the fight it takes the video on the result screen
/// when `videos` is set and a video is ready, then presses Next.
///
/// Driven once a frame, before the frame runs. It prints one line per battle (`Line`) and `Summary` on
/// request.
class AutoPlayer {
public:
    AutoPlayer(const AutoPlaySettings& settings, std::ostream& out);
    ~AutoPlayer();
    AutoPlayer(const AutoPlayer&) = delete;
    AutoPlayer& operator=(const AutoPlayer&) = delete;

    /// Reads the game and acts; call once before every frame.
    void BeforeFrame();
    /// Free offers taken so far (a team or a slot for a video).
    int freeOffers() const { return mFreeOffers; }
    /// Every battle played (or the run failed).
    bool finished() const { return mPhase == Phase::Done; }
    /// The battles played so far, in order.
    const std::vector<AutoPlayBattle>& battles() const { return mBattles; }
    /// A battle ran past its limit or the bot found itself stuck; `failure()` says which.
    bool failed() const { return !mFailure.empty(); }
    const std::string& failure() const { return mFailure; }
    int battlesPlayed() const { return static_cast<int>(mBattles.size()); }

    /// Called after each battle's line, with the next hub ready (the soak test checks the game there).
    std::function<void(const AutoPlayBattle&)> mOnBattle;

    /// The presses that close each panel that can open over the hub, in the order a player tries them (the
    /// bot's way back to the start button, for any driver of the console that needs one).
    static std::span<const char* const> PopupPresses();

    /// The closing summary line.
    std::string Summary() const;
    /// "battle=3 level=3 outcome=win rating=great score=120 gold=15340 teams=6 game_s=24.30 wall_ms=812
    /// buy_price=270".
    static std::string Line(const AutoPlayBattle& battle);

private:
    enum class Phase { Boot, Hub, Battle, Result, Transition, Done };
    struct ButtonSeen {
        bool interactable = false;
        std::string rect;
    };

    void Step();
    void StepHub(const nlohmann::json& state);
    bool HandlePopup(const nlohmann::json& state);
    bool TryMerge(const nlohmann::json& state);
    bool TryBuy(const nlohmann::json& state);
    /// With videos on: presses a free offer's button, or waits for its video to pay. True when it acted or
    /// waits, false when it waits no longer for the button, nothing when no offer needs it.
    std::optional<bool> TryFreeOffer(const nlohmann::json& items);
    void StepAim(int level);
    void StepBattle();
    void StepResult();
    void StepTransition();
    void FinishBattle(const nlohmann::json& state);

    /// Runs a command now; a pending one is polled before the following frames and answered then.
    void Issue(const std::string& line, std::function<void(const platform::CommandResult&)> on_answer);
    /// Presses `path` when it is reachable, interactable and has stood still since the last frame.
    bool ClickWhenSteady(const std::string& path, std::function<void(bool ok)> on_done = {});
    /// The answer of a command that answers at once, as JSON (null on an error).
    static nlohmann::json Query(const std::string& line);
    void RefreshButtons();
    bool Reachable(const std::string& path) const;
    void Observe(const nlohmann::json& state);
    /// For the message of a stuck run: the panels shown and the buttons a press could reach.
    static std::string ShownPanels();
    static std::string PressableButtons();
    void EnterPhase(Phase phase);
    void Progress();
    void Fail(const std::string& why);
    void PinClock() const;

    AutoPlaySettings mSettings;
    std::ostream& mOut;
    std::mt19937_64 mRandom;
    Phase mPhase = Phase::Boot;
    std::string mFailure;
    std::optional<platform::CommandResult> mPending;
    std::function<void(const platform::CommandResult&)> mOnAnswer;

    // The buttons of this frame and of the last one (a press waits until a button stands still).
    std::map<std::string, ButtonSeen> mButtons;
    std::map<std::string, ButtonSeen> mLastButtons;
    int mButtonsFrame = -1;

    double mLastProgress = 0;  // unscaled game time of the last action or phase change
    int mHubActions = 0;       // actions in this hub visit (bounded, so a refused action cannot loop)
    int mBuyWaits = 0;         // looks spent waiting for a buy button to become pressable
    // Unscaled time the free offer's video was asked for in this hub visit, until its button hides.
    std::optional<double> mFreePressedAt;
    std::map<int, int> mFailedMerges;

    // The arrow of this battle: stop inside the great bound or outside it, near `mTarget`.
    bool mAimChosen = false;
    bool mAimInside = false;
    float mTarget = 0;
    std::optional<float> mLastMarker;
    int mAimFrames = 0;

    // The battle in play.
    AutoPlayBattle mCurrent;
    std::chrono::steady_clock::time_point mBattleWallStart;
    double mBattleStartTime = 0;
    int mBattlePoll = 0;
    std::optional<double> mVideoSeenAt;
    bool mVideoPressed = false;
    double mVideoPressedAt = 0;

    // The run.
    std::vector<AutoPlayBattle> mBattles;
    std::chrono::steady_clock::time_point mWallStart;
    long long mFrames = 0;
    std::optional<long long> mLastMoney;
    long long mGoldEarned = 0;
    long long mGoldSpent = 0;
    int mFreeOffers = 0;  // free offers taken (a team or a slot for a video)
    int mHighestLevel = 0;
};

}  // namespace app
