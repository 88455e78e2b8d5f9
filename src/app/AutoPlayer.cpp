#include "app/AutoPlayer.h"

#include "platform/console/CommandRegistry.h"
#include "platform/kernel/DateTime.h"
#include "platform/kernel/Log.h"
#include "platform/kernel/Settings.h"
#include "platform/kernel/Time.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <vector>

namespace app {
namespace {

using Json = nlohmann::json;

const char* const kPopupPanels[] = {"SaveNoticePanel", "GetTeamPanel", "GetGoldPanel",
                                    "Get3TeamPanel",   "WeekPanel",    "GetSynthesisPanel",
                                    "UnlockTeamPanel", "GoldPanel"};
const char* const kResultPanels[] = {"MainUI/BattleWinPanel", "MainUI/BattleLosePanel",
                                     "MainUI/BattleWinBossPanel"};

constexpr const char* kStartButton = "MainUI/MainPanel/StartBut";
constexpr const char* kBackButton = "MainUI/GamingPanel/BackBut";
constexpr const char* kBuyTeamButton = "MainUI/MainPanel/BuyTeam/BuyButton";
constexpr const char* kBuyGridButton = "MainUI/MainPanel/BuyGrid/BuyButton";
constexpr const char* kFreeTeamButton = "MainUI/MainPanel/BuyTeam/FreeButton";
constexpr const char* kFreeGridButton = "MainUI/MainPanel/BuyGrid/FreeButton";

/// Teams merge below this level (the roster's limit); level-6 and level-7 teams never merge.
constexpr int kMergeLevelLimit = 5;
/// Actions in one hub visit before the bot gives up on the hub and starts the battle.
constexpr int kHubActionLimit = 200;
/// Looks the bot waits for an affordable buy button to become pressable before it gives up on it.
constexpr int kBuyWaitLooks = 20;
/// A drag that did not merge a pair is not retried more than this in one visit.
constexpr int kMergeRetries = 2;
/// Frames the bot watches the arrow for its chosen point before it takes any point of the chosen region.
constexpr int kAimPatienceFrames = 150;
/// Frames between two looks at the game outside the fight and the aim.
constexpr int kLookFrames = 3;
/// Frames between two looks at a running battle.
constexpr int kBattlePollFrames = 10;
/// Unscaled seconds the bot waits for a video to become ready on a result screen, and for a pressed video
/// to pay out, before it presses Next.
constexpr double kVideoReadyWait = 8;
constexpr double kVideoPayWait = 30;
/// The launch (start press to the fight) takes 0.8 s of game time; this is far beyond it.
constexpr double kLaunchWait = 15;
/// The calendar clock of a seeded run starts here (an even minute: the daily gift is the team offer).
const platform::DateTime kPinnedClockStart(2026, 1, 5, 10, 0, 0);

/// The member `key` of `j`, or null when `j` is no object or lacks it (answers are read, never trusted).
const Json& At(const Json& j, const char* key) {
    static const Json kNull;
    if (!j.is_object()) return kNull;
    const auto it = j.find(key);
    return it == j.end() ? kNull : *it;
}

bool Truthy(const Json& j) {
    return j.is_boolean() && j.get<bool>();
}

long long Int(const Json& j, long long fallback = 0) {
    return j.is_number() ? j.get<long long>() : fallback;
}

double Number(const Json& j, double fallback = 0) {
    return j.is_number() ? j.get<double>() : fallback;
}

bool PanelShown(const Json& state, const char* name) {
    return Truthy(At(At(state, "panels"), name));
}

double Unscaled() {
    return platform::Time::unscaledTime();
}

}  // namespace

std::span<const char* const> AutoPlayer::PopupPresses() {
    // In the order a player would try them: a claim before a take, opening a pack before collecting it,
    // declining the trade offer.
    static const char* const presses[] = {
        "MainUI/SaveNoticePanel/OkBut",
        "MainUI/GetTeamPanel/ClaimButton",
        "MainUI/GetTeamPanel/Card1/TakeButton",
        "MainUI/GetGoldPanel/ClaimButton",
        "MainUI/GetGoldPanel/Card1/TakeButton",
        "MainUI/Get3TeamPanel/Pack/OpenButton",
        "MainUI/Get3TeamPanel/BackButton",
        "MainUI/WeekPanel/ClaimBut",
        "MainUI/GetSynthesisPanel/CloseButton",
        "MainUI/UnlockTeamPanel/BackButton",
        "MainUI/GoldPanel/BackBut",
    };
    return presses;
}

bool AutoPlaySettings::FromSettings(AutoPlaySettings& out, std::string& error) {
    const std::string videos = platform::Settings::Get("autoplay.videos", "true");
    if (videos == "true")
        out.videos = true;
    else if (videos == "false")
        out.videos = false;
    else {
        error = "the setting autoplay.videos must be true or false";
        return false;
    }
    const std::string limit = platform::Settings::Get("autoplay.battle_limit", "180");
    try {
        size_t used = 0;
        const double seconds = std::stod(limit, &used);
        if (used != limit.size() || !(seconds > 0)) throw std::invalid_argument(limit);
        out.battleLimit = seconds;
    } catch (const std::exception&) {
        error = "the setting autoplay.battle_limit must be a number of game seconds above 0";
        return false;
    }
    return true;
}

AutoPlayer::AutoPlayer(const AutoPlaySettings& settings, std::ostream& out)
    : mSettings(settings), mOut(out), mRandom(settings.seed), mWallStart(std::chrono::steady_clock::now()) {
    PinClock();
}

AutoPlayer::~AutoPlayer() {
    if (mSettings.pinClock) platform::DateTime::SetNowOverride(std::nullopt);
}

void AutoPlayer::PinClock() const {
    if (!mSettings.pinClock) return;
    platform::DateTime::SetNowOverride(
        kPinnedClockStart.AddSeconds(static_cast<int64_t>(std::floor(Unscaled()))));
}

// ---------------------------------------------------------------------------------------------------------
// The frame

void AutoPlayer::BeforeFrame() {
    if (finished()) return;
    ++mFrames;
    PinClock();
    // Outside the fight (which has its own limit) every phase moves on within a bounded time, a pending
    // press included.
    if (mPhase != Phase::Battle && Unscaled() - mLastProgress > mSettings.stuckLimit) {
        const char* where[] = {"booting", "the hub", "the battle", "the result screen", "the transition", ""};
        Fail(fmt::format("stuck in {} for {:.0f} s before battle {} (shown: {}; buttons: {})",
                         where[static_cast<int>(mPhase)], mSettings.stuckLimit, mBattles.size() + 1,
                         ShownPanels(), PressableButtons()));
        return;
    }
    if (mPending) {
        std::optional<platform::CommandResult> done = mPending->poll();
        if (!done) return;
        mPending.reset();
        if (done->pending()) {
            mPending = std::move(*done);
            return;
        }
        auto on_answer = std::move(mOnAnswer);
        mOnAnswer = {};
        if (on_answer) on_answer(*done);
        if (finished()) return;
    }
    if (!platform::CommandRegistry::IsReady()) return;
    // Between presses the bot looks every few frames (a player's reaction is slower than a frame; the looks
    // are not free); while it follows the arrow it looks every frame.
    const bool aiming = mPhase == Phase::Hub && mAimChosen;
    if (!aiming && mPhase != Phase::Battle && mFrames % kLookFrames != 0) return;
    Step();
}

void AutoPlayer::Step() {
    switch (mPhase) {
        case Phase::Boot: {
            const Json answer = Query("state");
            if (!answer.is_object()) return;
            const Json& state = At(answer, "state");
            if (!Truthy(At(state, "boot")) || Truthy(At(state, "transition"))) return;
            Observe(state);
            EnterPhase(Phase::Hub);
            return;
        }
        case Phase::Hub: {
            if (mAimChosen) {
                StepAim(mCurrent.level);
                return;
            }
            const Json answer = Query("state");
            if (answer.is_object()) StepHub(At(answer, "state"));
            return;
        }
        case Phase::Battle:
            StepBattle();
            return;
        case Phase::Result:
            StepResult();
            return;
        case Phase::Transition:
            StepTransition();
            return;
        case Phase::Done:
            return;
    }
}

void AutoPlayer::EnterPhase(Phase phase) {
    mPhase = phase;
    Progress();
    if (phase == Phase::Hub) {
        mHubActions = 0;
        mBuyWaits = 0;
        mFreePressedAt.reset();
        mFailedMerges.clear();
        mAimChosen = false;
        mLastMarker.reset();
        mAimFrames = 0;
    }
}

void AutoPlayer::Progress() {
    mLastProgress = Unscaled();
}

void AutoPlayer::Fail(const std::string& why) {
    mFailure = why;
    mOut.flush();
    mPhase = Phase::Done;
}

// ---------------------------------------------------------------------------------------------------------
// Console access

void AutoPlayer::Issue(const std::string& line,
                       std::function<void(const platform::CommandResult&)> on_answer) {
    platform::CommandResult result = platform::CommandRegistry::Execute(line);
    if (result.pending()) {
        mPending = std::move(result);
        mOnAnswer = std::move(on_answer);
        return;
    }
    if (on_answer) on_answer(result);
}

Json AutoPlayer::Query(const std::string& line) {
    const platform::CommandResult result = platform::CommandRegistry::Execute(line);
    if (!result.ok || result.pending()) return nullptr;
    Json j = Json::parse("{" + result.members + "}", nullptr, false);
    return j.is_discarded() ? Json(nullptr) : j;
}

void AutoPlayer::RefreshButtons() {
    if (mButtonsFrame == platform::Time::frameCount()) return;
    mButtonsFrame = platform::Time::frameCount();
    mLastButtons = std::move(mButtons);
    mButtons.clear();
    const Json answer = Query("buttons");
    if (!answer.is_object()) return;
    for (const Json& b : At(answer, "buttons"))
        if (At(b, "path").is_string())
            mButtons[At(b, "path").get<std::string>()] = {Truthy(At(b, "interactable")),
                                                          At(b, "rect").dump()};
}

bool AutoPlayer::Reachable(const std::string& path) const {
    const auto it = mButtons.find(path);
    return it != mButtons.end() && it->second.interactable;
}

bool AutoPlayer::ClickWhenSteady(const std::string& path, std::function<void(bool ok)> on_done) {
    RefreshButtons();
    const auto now = mButtons.find(path);
    const auto before = mLastButtons.find(path);
    if (now == mButtons.end() || !now->second.interactable) return false;
    // A button that moved since the last look is still sliding in: a player waits for it.
    if (before == mLastButtons.end() || before->second.rect != now->second.rect) return false;
    Progress();
    Issue("click " + path, [this, path, on_done](const platform::CommandResult& r) {
        if (!r.ok) platform::Log::Warning("autoplay: click {} failed: {}", path, r.error);
        if (r.ok) Progress();
        if (on_done) on_done(r.ok);
    });
    return true;
}

std::string AutoPlayer::ShownPanels() {
    std::string names;
    const Json answer = Query("state");
    for (const auto& [name, shown] : At(At(answer, "state"), "panels").items())
        if (Truthy(shown)) names += (names.empty() ? "" : " ") + name;
    return names.empty() ? "none" : names;
}

std::string AutoPlayer::PressableButtons() {
    std::string paths;
    const Json answer = Query("buttons");
    for (const Json& b : At(answer, "buttons"))
        if (Truthy(At(b, "interactable")) && At(b, "path").is_string())
            paths += (paths.empty() ? "" : " ") + At(b, "path").get<std::string>();
    return paths.empty() ? "none" : paths;
}

void AutoPlayer::Observe(const Json& state) {
    const long long money = Int(At(state, "money"), mLastMoney.value_or(0));
    if (mLastMoney) {
        if (money > *mLastMoney) mGoldEarned += money - *mLastMoney;
        if (money < *mLastMoney) mGoldSpent += *mLastMoney - money;
    }
    mLastMoney = money;
    mHighestLevel = std::max(mHighestLevel, static_cast<int>(Int(At(state, "level"))));
}

// ---------------------------------------------------------------------------------------------------------
// Between battles

void AutoPlayer::StepHub(const Json& state) {
    if (!Truthy(At(state, "boot")) || Truthy(At(state, "transition")) || PanelShown(state, "LoadingPanel"))
        return;
    Observe(state);
    if (HandlePopup(state)) return;
    if (!PanelShown(state, "MainPanel")) return;
    if (mHubActions < kHubActionLimit) {
        if (TryMerge(state)) return;
        if (TryBuy(state)) return;
    }
    StepAim(static_cast<int>(Int(At(state, "level"))));
}

bool AutoPlayer::HandlePopup(const Json& state) {
    bool shown = false;
    for (const char* panel : kPopupPanels)
        shown = shown || PanelShown(state, panel);
    RefreshButtons();
    for (const char* path : PopupPresses())
        if (ClickWhenSteady(path)) return true;
    // A panel that is opening or closing offers nothing yet; the hub waits for it.
    return shown;
}

bool AutoPlayer::TryMerge(const Json& state) {
    const Json& grid = At(state, "grid");
    if (!grid.is_object() || !Truthy(At(grid, "input")) || !At(grid, "teams").is_object()) return false;
    // The lowest two slots holding the same mergeable team, so that a run always picks the same pair.
    std::map<int, std::vector<int>> slots_by_team;
    for (const auto& [slot, team] : At(grid, "teams").items()) {
        const int id = static_cast<int>(Int(team));
        if (id % 100 < kMergeLevelLimit && mFailedMerges[id] < kMergeRetries)
            slots_by_team[id].push_back(std::stoi(slot));
    }
    for (auto& [id, slots] : slots_by_team) {
        if (slots.size() < 2) continue;
        std::sort(slots.begin(), slots.end());
        const int team = id;
        ++mHubActions;
        Progress();
        Issue(fmt::format("drag {} {}", slots[1], slots[0]), [this, team](const platform::CommandResult& r) {
            const Json answer = r.ok ? Json::parse("{" + r.members + "}", nullptr, false) : Json(nullptr);
            const bool merged = answer.is_object() && At(answer, "result").is_string() &&
                                At(answer, "result").get<std::string>().rfind("merged", 0) == 0;
            if (!merged) {
                ++mFailedMerges[team];
                platform::Log::Warning("autoplay: the drag of two {} teams did not merge them: {}", team,
                                       r.ok ? answer.dump() : r.error);
            }
        });
        return true;
    }
    return false;
}

bool AutoPlayer::TryBuy(const Json& state) {
    const long long money = Int(At(state, "money"));
    const Json& items = At(state, "buyItems");
    if (!items.is_array()) return false;
    if (mSettings.videos) {
        if (const std::optional<bool> pressed = TryFreeOffer(items)) return *pressed;
    }
    // A team while a slot is free (the team item is sold out on a full grid), else a slot.
    for (const char* type : {"team", "grid"}) {
        for (const Json& item : items) {
            if (At(item, "type") != type || Truthy(At(item, "soldOut")) || !Truthy(At(item, "buyButton")))
                continue;
            if (Int(At(item, "price"), money + 1) > money) continue;
            if (ClickWhenSteady(std::string(type) == "team" ? kBuyTeamButton : kBuyGridButton)) {
                ++mHubActions;
                mBuyWaits = 0;
                return true;
            }
            // The button is not pressable yet (still sliding in, or covered for a moment): wait a little
            // for it rather than start the battle, but not for ever.
            return ++mBuyWaits <= kBuyWaitLooks;
        }
    }
    return false;
}

std::optional<bool> AutoPlayer::TryFreeOffer(const Json& items) {
    const auto offered = std::find_if(items.begin(), items.end(),
                                      [](const Json& item) { return Truthy(At(item, "freeButton")); });
    if (offered == items.end()) {
        mFreePressedAt.reset();  // the last one paid (or failed) and hid its button
        return std::nullopt;
    }
    if (mFreePressedAt) {
        // Its video is playing: nothing else on the panel until it pays. One that never pays is left.
        if (Unscaled() - *mFreePressedAt < kVideoPayWait) return true;
        return std::nullopt;
    }
    const bool team = At(*offered, "type") == "team";
    if (ClickWhenSteady(team ? kFreeTeamButton : kFreeGridButton, [this](bool ok) {
            if (!ok) mFreePressedAt.reset();
        })) {
        mFreePressedAt = Unscaled();
        ++mHubActions;
        ++mFreeOffers;
        mBuyWaits = 0;
        return true;
    }
    return ++mBuyWaits <= kBuyWaitLooks;
}

void AutoPlayer::StepAim(int level) {
    if (!mAimChosen && !Reachable(kStartButton)) return;
    const Json answer = Query("battle");
    const Json& battle = At(answer, "battle");
    if (!battle.is_object() || !Truthy(At(battle, "exists")) || !At(battle, "arrow").is_object()) return;
    const Json& arrow = At(battle, "arrow");
    const Json& bounds = At(arrow, "bounds");
    if (!Truthy(At(arrow, "swinging")) || !bounds.is_array() || bounds.size() < 2) return;
    const float great = static_cast<float>(Number(bounds[1]));
    const float amplitude = static_cast<float>(Number(At(arrow, "amplitude"), great));
    const float marker = static_cast<float>(Number(At(arrow, "marker")));

    if (!mAimChosen) {
        mAimChosen = true;
        mCurrent = {};
        mCurrent.level = level;
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        mAimInside = unit(mRandom) < mSettings.skill;
        const double u = unit(mRandom);
        if (mAimInside) {
            mTarget = static_cast<float>((2 * u - 1) * great * 0.95);
        } else {
            const double side = unit(mRandom) < 0.5 ? -1.0 : 1.0;
            mTarget =
                static_cast<float>(side * (great + (std::max(amplitude, great) - great) * (0.05 + 0.9 * u)));
        }
    }
    ++mAimFrames;
    const bool in_region = mAimInside ? std::fabs(marker) < great : std::fabs(marker) >= great;
    // The marker moves in steps of a frame; the press comes on the frame it passes the chosen point. The
    // stop is where the marker stood at the end of the frame the press is read in, which is this one.
    const bool passed = mLastMarker && (*mLastMarker - mTarget) * (marker - mTarget) <= 0;
    mLastMarker = marker;
    if (!in_region || !(passed || mAimFrames > kAimPatienceFrames)) return;

    ClickWhenSteady(kStartButton, [this](bool ok) {
        if (!ok) {
            // Something covered the start button (a panel opened meanwhile): back to the hub's checks.
            mAimChosen = false;
            mLastMarker.reset();
            mAimFrames = 0;
            return;
        }
        mCurrent.index = static_cast<int>(mBattles.size()) + 1;
        mCurrent.abandoned = false;
        mBattleWallStart = std::chrono::steady_clock::now();
        mBattleStartTime = Unscaled();
        mBattlePoll = 0;
        EnterPhase(Phase::Battle);
    });
}

// ---------------------------------------------------------------------------------------------------------
// The fight, the result screen and the way back

void AutoPlayer::StepBattle() {
    if (++mBattlePoll % kBattlePollFrames != 0) return;
    const Json answer = Query("battle");
    const Json& battle = At(answer, "battle");
    if (!battle.is_object() || !Truthy(At(battle, "exists"))) {
        Fail(fmt::format("battle {} at level {}: the battle went away", mCurrent.index, mCurrent.level));
        return;
    }
    const double seconds = Number(At(battle, "seconds"));
    if (Truthy(At(battle, "finish"))) {
        const Json& result = At(battle, "result");
        mCurrent.win = At(result, "outcome") == "win";
        mCurrent.gameSeconds = Number(At(result, "seconds"), seconds);
        mCurrent.score = static_cast<int>(Int(At(result, "score")));
        mCurrent.rating = At(battle, "rating").is_string() ? At(battle, "rating").get<std::string>() : "";
        mVideoSeenAt.reset();
        mVideoPressed = false;
        EnterPhase(Phase::Result);
        return;
    }
    if (seconds > mSettings.battleLimit && mSettings.abandonStalledFights) {
        mCurrent.abandoned = true;
        mCurrent.gameSeconds = seconds;
        mCurrent.score = static_cast<int>(Int(At(battle, "score")));
        ClickWhenSteady(kBackButton, [this](bool ok) {
            if (ok) EnterPhase(Phase::Transition);
        });
        return;
    }
    if (seconds > mSettings.battleLimit) {
        Fail(fmt::format("battle {} at level {} ran past its limit of {:g} game seconds", mCurrent.index,
                         mCurrent.level, mSettings.battleLimit));
        return;
    }
    const bool started = Truthy(At(battle, "start")) || Truthy(At(battle, "launching"));
    if (!started && Unscaled() - mBattleStartTime > kLaunchWait)
        Fail(fmt::format("battle {} at level {} never started", mCurrent.index, mCurrent.level));
}

void AutoPlayer::StepResult() {
    RefreshButtons();
    // The screen's buttons, wherever its layout puts them: "<screen>/.../NextBut" and ".../VideoBut".
    auto find = [this](const std::string& screen, const std::string& name) {
        for (const auto& [path, seen] : mButtons)
            if (path.rfind(screen + "/", 0) == 0 && path.size() > name.size() &&
                path.compare(path.size() - name.size(), name.size(), name) == 0)
                return path;
        return std::string();
    };
    for (const char* screen : kResultPanels) {
        const std::string next = find(screen, "/NextBut");
        const std::string video = find(screen, "/VideoBut");
        if (next.empty() && video.empty()) continue;
        if (!video.empty() && !mVideoSeenAt) mVideoSeenAt = Unscaled();
        if (mSettings.videos && !mVideoPressed && !video.empty()) {
            if (Reachable(video)) {
                ClickWhenSteady(video, [this](bool ok) {
                    mVideoPressed = ok;
                    mVideoPressedAt = Unscaled();
                });
                return;
            }
            // The video is still loading: a player waits a moment for it.
            if (Unscaled() - *mVideoSeenAt < kVideoReadyWait) return;
        }
        // A pressed video pays when it ends and hides its button; Next waits for that.
        if (mVideoPressed && !video.empty() && Unscaled() - mVideoPressedAt < kVideoPayWait) return;
        if (next.empty()) return;
        ClickWhenSteady(next, [this](bool ok) {
            if (ok) EnterPhase(Phase::Transition);
        });
        return;
    }
}

void AutoPlayer::StepTransition() {
    const Json answer = Query("battle");
    const Json& battle = At(answer, "battle");
    if (!battle.is_object() || Truthy(At(battle, "finish")) || Truthy(At(battle, "start"))) return;
    const Json hub = Query("state");
    if (!hub.is_object()) return;
    const Json& state = At(hub, "state");
    if (Truthy(At(state, "transition")) || PanelShown(state, "LoadingPanel")) return;
    FinishBattle(state);
}

void AutoPlayer::FinishBattle(const Json& state) {
    Observe(state);
    mCurrent.gold = Int(At(state, "money"));
    const Json& teams = At(At(state, "grid"), "teams");
    mCurrent.teams = teams.is_object() ? static_cast<int>(teams.size()) : 0;
    mCurrent.buyPrice = -1;
    if (const Json& items = At(state, "buyItems"); items.is_array())
        for (const Json& item : items)
            if (!Truthy(At(item, "soldOut")) && At(item, "price").is_number_integer()) {
                const long long price = Int(At(item, "price"));
                if (mCurrent.buyPrice < 0 || price < mCurrent.buyPrice) mCurrent.buyPrice = price;
            }
    mCurrent.wallMs = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                            mBattleWallStart)
                          .count();
    mBattles.push_back(mCurrent);
    mOut << Line(mCurrent) << '\n';
    mOut.flush();
    if (mOnBattle) mOnBattle(mCurrent);
    if (finished()) return;
    EnterPhase(static_cast<int>(mBattles.size()) >= mSettings.battles ? Phase::Done : Phase::Hub);
}

// ---------------------------------------------------------------------------------------------------------
// Output

std::string AutoPlayer::Line(const AutoPlayBattle& b) {
    return fmt::format(
        "battle={} level={} outcome={} rating={} score={} gold={} teams={} game_s={:.2f} wall_ms={} "
        "buy_price={}",
        b.index, b.level,
        b.abandoned ? "abandoned"
        : b.win     ? "win"
                    : "lose",
        b.rating.empty() ? "none" : b.rating, b.score, b.gold, b.teams, b.gameSeconds, b.wallMs, b.buyPrice);
}

std::string AutoPlayer::Summary() const {
    int wins = 0;
    double seconds = 0;
    for (const AutoPlayBattle& b : mBattles) {
        wins += b.win ? 1 : 0;
        seconds += b.gameSeconds;
    }
    const int played = static_cast<int>(mBattles.size());
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - mWallStart).count();
    return fmt::format(
        "summary battles={} wins={} losses={} highest_level={} gold_earned={} gold_spent={} "
        "free_offers={} mean_battle_s={:.2f} "
        "wall_s={:.1f} fps={:.0f}",
        played, wins, played - wins, mHighestLevel, mGoldEarned, mGoldSpent, mFreeOffers,
        played ? seconds / played : 0.0, wall, wall > 0 ? static_cast<double>(mFrames) / wall : 0.0);
}

}  // namespace app
