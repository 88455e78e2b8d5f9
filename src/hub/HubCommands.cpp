/*
 * Console commands that report the hub as JSON and drive the main panel's test controls. The state
 * command gathers one snapshot from the hub, its panels, the battle table and the saved account
 * values, while the buttons command walks the engine's objects and keeps those a press would hit.
 * Handlers look up the live singletons on every call and hold nothing between calls, so a reply
 * reflects the moment it was asked for. Absent objects mostly become null or empty text in the
 * JSON, so a snapshot still succeeds with only part of the hub present.
 */
#include "hub/HubCommands.h"

#include "battle/BattleTable.h"
#include "battle/RobotTeam.h"
#include "core/AccountConfig.h"
#include "core/BasePanel.h"
#include "core/LoadingPanel.h"
#include "core/UiParts.h"
#include "grid/Get3TeamPanel.h"
#include "grid/GetSynthesisPanel.h"
#include "grid/GetTeamPanel.h"
#include "grid/GoldPanel.h"
#include "grid/MainPanel.h"
#include "grid/MainPanelVideoItem.h"
#include "grid/RobotGrid.h"
#include "grid/RobotGridManager.h"
#include "grid/UnlockTeamPanel.h"
#include "hub/BattleResultPanel.h"
#include "hub/GamingPanel.h"
#include "hub/MainUI.h"
#include "hub/SaveNoticePanel.h"
#include "platform/console/CommandJson.h"
#include "platform/console/CommandRegistry.h"
#include "platform/kernel/Engine.h"
#include "platform/kernel/GameObject.h"
#include "platform/kernel/Scene.h"
#include "platform/kernel/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"
#include "services/AdManager.h"
#include "services/WeekPanel.h"

#include <cmath>

namespace Vantor {
namespace {

using Json = nlohmann::ordered_json;
using platform::CommandArgs;
using platform::CommandResult;

// Keeps one decimal. Halves go away from zero, as std::round does: 0.25 becomes 2.5, then 3, and
// is reported as 0.3.
double Round(float v) {
    return std::round(static_cast<double>(v) * 10.0) / 10.0;
}

// The path is relative to the component's own transform. A missing child and a child without a
// Text both give an empty string, so renaming a child in a panel blanks its field here without any
// error.
std::string TextAt(const platform::Component& root, const std::string& path) {
    const platform::Transform* t = root.transform().Find(path);
    const platform::Text* text = t ? t->gameObject().GetComponent<platform::Text>() : nullptr;
    return text ? text->text() : std::string();
}

// An empty reference becomes JSON null, which cannot be confused with a team id.
Json TeamId(const platform::Ref<RobotTeam>& ref) {
    const RobotTeam* team = ref.get();
    return team ? Json(team->mTeamID) : Json(nullptr);
}

// Serves both the team reveal and the gold gift, which are passed in as the same panel type. A
// null panel gives JSON null instead of an object.
Json Reveal(const GetTeamPanel* panel) {
    if (!panel) return nullptr;
    Json j;
    j["shown"] = UiParts::IsActive(panel);
    j["open"] = panel->IsOpen();
    j["card1"] = {{"team", TeamId(panel->mGetTeam)},
                  {"name", TextAt(*panel, "Card1/Name")},
                  {"level", TextAt(*panel, "Card1/Level")}};
    // The second card's labels sit one level deeper than the first's, under BlockGetR. Its team
    // and texts are written even when the card is not offered, so read "offered" first.
    j["card2"] = {{"team", TeamId(panel->mGetTeam2)},
                  {"offered", panel->IsSecondCardShown()},
                  {"name", TextAt(*panel, "Card2/BlockGetR/Name")},
                  {"level", TextAt(*panel, "Card2/BlockGetR/Level")}};
    // The key exists only for a gold panel; readers must test for it rather than expect a null.
    if (panel->mIsGoldPanel) j["gold"] = panel->goldNumber();
    return j;
}

// Every type other than team is reported as "grid", so a third item type would need its own case
// here and in the icon choice below.
Json BuyItem(const MainPanelVideoItem& item) {
    const bool team = item.mMainPanelVideoItemType == MainPanelVideoItemType::team;
    Json j;
    j["type"] = team ? "team" : "grid";
    j["price"] = item.mPrice;
    j["soldOut"] = UiParts::IsActive(item.mNoMoreGridButton);
    j["buyButton"] = UiParts::IsActive(item.mBuyButton);
    j["freeButton"] = UiParts::IsActive(item.mFreeButton);
    const platform::Image* image = item.mBuyButtonImage.get();
    j["buttonSprite"] = image ? image->sprite() : "";
    j["iconColoured"] = UiParts::IsActive(team ? item.mBuyIcon : item.mGridIcon);
    if (team) {
        int pips = 0;
        // Counting starts at index 1, so element 0 never adds a pip: with four entries of which 0,
        // 1 and 2 are active, the result is 2. An empty list gives 0.
        for (size_t i = 1; i < item.mCardNum.size(); ++i)
            pips += UiParts::IsActive(item.mCardNum[i]) ? 1 : 0;
        j["pips"] = pips;
        j["glow"] = UiParts::IsActive(item.mButtonLight);
    }
    return j;
}

Json Grid() {
    // Starts as an explicit object so that a grid without teams prints as {} and not as null,
    // which is kept for a missing manager.
    Json slots = Json::object();
    const RobotGridManager* grid = RobotGridManager::mInstance;
    if (!grid) return nullptr;
    // Only occupied slots are written, keyed by grid id as text. Two slots with the same id would
    // leave just the later one.
    for (const auto& ref : grid->mGridList)
        if (const RobotGrid* slot = ref.get(); slot && slot->team())
            slots[std::to_string(slot->mGridID)] = slot->team()->mTeamID;
    return {{"teams", slots}, {"unlocked", grid->mUnLockGrid}, {"input", grid->isActiveAndEnabled()}};
}

Json Table() {
    const BattleTable* t = BattleTable::mInstance;
    if (!t) return nullptr;
    // The rating is cast to its number, so reordering the enum changes what readers of this output
    // see.
    return {{"mLevel", t->mLevel},
            {"mChapter", t->mChapter},
            {"mChapterLevel", t->mChapterLevel},
            {"mStageName", t->mStageName},
            {"mEnemyName", t->mEnemyName},
            {"mArrowResult", static_cast<int>(t->mArrowResult)},
            {"mArrowAngle", t->mArrowAngle},
            {"mScore", t->mScore},
            {"mLastLoseLevel", t->mLastLoseLevel},
            {"mLoseCount", t->mLoseCount},
            {"mEnemyColor", t->mEnemyColor}};
}

CommandResult State(const CommandArgs& args) {
    if (args.size() != 0) return CommandResult::Error("usage: state");
    const MainUI* hub = MainUI::mInstance;
    // The hub is the one hard requirement; the battle table and the main panel may be missing and
    // are handled below.
    if (!hub) return CommandResult::Error("the hub is not loaded");
    const BattleTable* table = BattleTable::mInstance;
    const MainPanel* panel = hub->mMainPanel.get();

    Json j;
    j["boot"] = hub->IsBootDone();
    j["transition"] = hub->IsInTransition();
    // Without a battle table the level and chapter come from the saved account, defaulting to 1
    // and "01". The chapter level has no such fallback and becomes null.
    j["level"] = table ? table->mLevel : AccountConfig::GetInt(AccountConfig::kLevel, 1);
    j["chapter"] = table ? table->mChapter : AccountConfig::GetString(AccountConfig::kCurrentChapter, "01");
    j["chapterLevel"] = table ? Json(table->mChapterLevel) : Json(nullptr);
    j["money"] = AccountConfig::GetInt(AccountConfig::kMoney, 0);
    j["timeScale"] = Round(platform::Time::timeScale());
    j["grid"] = Grid();

    const LoadingPanel* loading = LoadingPanel::mInstance;
    // The loading panel is found through its own singleton, not through the hub, and counts as not
    // shown when there is none.
    j["panels"] = {{"LoadingPanel", loading && loading->IsShown()},
                   {"MainPanel", UiParts::IsActive(panel)},
                   {"GoldPanel", UiParts::IsActive(hub->mGoldPanel.get())},
                   {"WeekPanel", UiParts::IsActive(hub->mWeekPanel.get())},
                   {"GetTeamPanel", UiParts::IsActive(hub->mGetTeamPanel.get())},
                   {"GetGoldPanel", UiParts::IsActive(hub->mGetGoldPanel.get())},
                   {"Get3TeamPanel", UiParts::IsActive(hub->mGet3TeamPanel.get())},
                   {"GetSynthesisPanel", UiParts::IsActive(hub->mGetSynthesisPanel.get())},
                   {"UnlockTeamPanel", UiParts::IsActive(hub->mUnlockTeamPanel.get())},
                   {"SaveNoticePanel", UiParts::IsActive(hub->mSaveNoticePanel.get())}};
    j["reveal"] = Reveal(hub->mGetTeamPanel.get());
    j["goldGift"] = Reveal(hub->mGetGoldPanel.get());

    // Without a main panel, buyItems, speed, counts and levelText are left out altogether.
    if (panel) {
        Json items = Json::array();
        // Empty references are skipped, so a position in the output can be lower than the item's
        // position in the panel's list.
        for (const auto& ref : panel->mMainPanelVideoItemList)
            if (const MainPanelVideoItem* item = ref.get()) items.push_back(BuyItem(*item));
        j["buyItems"] = std::move(items);
        j["speed"] = {{"mIs2XSpeed", panel->mIs2XSpeed},
                      {"mIsCountdown", panel->mIsCountdown},
                      {"second", panel->second}};
        // Puts the label texts beside the panel's number fields, so a label that lags behind its
        // number shows up.
        j["counts"] = {{"ally", TextAt(*panel, "BlockNumber/AllyText")},
                       {"enemy", TextAt(*panel, "BlockNumber/EnemyText")},
                       {"mAllyTextNumber", panel->mAllyTextNumber},
                       {"mEnemyNumber", panel->mEnemyNumber}};
        j["levelText"] = TextAt(*panel, "TopBar/LevelText");
    }
    j["mBossWinTeam"] = hub->mBossWinTeam;
    const BattleOutcome& outcome = hub->mLastOutcome;
    // Stays null until an outcome is marked finished. Both branches are spelled as Json because
    // the conditional needs a common type.
    j["lastBattle"] = outcome.mFinished ? Json{{"win", outcome.mIsWin},
                                               {"headline", outcome.mHeadline},
                                               {"ratio", outcome.mRatio},
                                               {"bossLevel", outcome.mIsBossLevel}}
                                        : Json(nullptr);
    j["battleTable"] = Table();
    j["hud"] = GamingPanel::DescribeState();
    j["result"] = BattleResultPanel::DescribeState();
    // The battle manager's flags join here once it exists.
    j["battleManager"] = nullptr;
    j["ads"] = AdManager::StateJson();
    return platform::OkJson({{"state", std::move(j)}});
}

// Prefers the child named "Text" and falls back to a Text found among the components below. The
// fallback runs only if that child or its Text is missing; an empty label is returned as it is.
std::string ButtonText(const platform::GameObject& go) {
    if (const platform::Transform* t = go.transform().Find("Text"))
        if (const auto* text = t->gameObject().GetComponent<platform::Text>()) return text->text();
    const auto* text = go.GetComponentInChildren<platform::Text>();
    return text ? text->text() : std::string();
}

CommandResult Buttons(const CommandArgs& args) {
    if (args.size() != 0) return CommandResult::Error("usage: buttons");
    // Must come before the loop: the hit test and the reported rectangles both depend on the
    // current layout.
    platform::UI::UpdateLayout();
    Json list = Json::array();
    for (platform::GameObject* go : platform::Engine::Objects()) {
        // The scene pointer is checked before its live flag is read, and the cheap state checks
        // spare inactive objects the hit test.
        if (!go->IsAlive() || !go->scene() || !go->scene()->live() || !go->activeInHierarchy()) continue;
        platform::Button* button = go->GetComponent<platform::Button>();
        const platform::RectTransform* rect = go->GetComponent<platform::RectTransform>();
        if (!button || !rect || !platform::UI::IsShown(*go)) continue;
        // Only what a press can reach: a button under a panel's backdrop is not offered.
        if (platform::UI::ButtonAt(rect->screenRect().center()) != button) continue;
        // The hit test used the screen rectangle; the reply gives the reference one, so its
        // numbers are not screen pixels.
        const platform::Rect r = rect->referenceRect();
        list.push_back({{"path", go->transform().Path()},
                        {"text", ButtonText(*go)},
                        {"interactable", button->IsInteractable()},
                        {"rect", {Round(r.x), Round(r.y), Round(r.width), Round(r.height)}}});
    }
    return platform::OkJson({{"buttons", std::move(list)}});
}

/// The main panel's test controls, named as such.
CommandResult TestControl(const CommandArgs& args, const std::string& name) {
    MainPanel* panel = MainPanel::mInstance;
    if (!panel) return CommandResult::Error("no main panel");
    if (name == "test-level") {
        // The parsed value is tested before it is dereferenced. "test-level 0", a non-number and
        // "test-level 3 4" all end in the usage error, before the panel is touched.
        const auto level = args.Int(0);
        if (args.size() != 1 || !level || *level < 1)
            return CommandResult::Error("usage: test-level N (N >= 1)");
        panel->SetLevel(static_cast<int>(*level));
    } else if (name == "test-add-money") {
        panel->TestAddMoney();
    } else {
        // Any name not matched above lands here, so a new test command needs its own branch.
        panel->GetMoney();
    }
    // Read after the call, so the reply shows the account values as the control left them.
    return platform::OkJson({{"money", AccountConfig::GetInt(AccountConfig::kMoney, 0)},
                             {"level", AccountConfig::GetInt(AccountConfig::kLevel, 1)}});
}

}  // namespace

void HubCommands::Register() {
    using platform::CommandRegistry;
    CommandRegistry::Register(
        "state",
        "state  (the hub in one object: level, money, grid, panels, reveal cards, buy items, "
        "battle table)",
        State);
    CommandRegistry::Register(
        "buttons", "buttons  (every button a press can reach now: path, text, interactable, reference rect)",
        Buttons);
    // TestControl picks its action by name, which the handler signature does not carry, so each
    // lambda passes it. The string must match the one compared there.
    CommandRegistry::Register("test-level",
                              "test-level N  (test control: sets the level and its chapter level)",
                              [](const CommandArgs& args) { return TestControl(args, "test-level"); });
    CommandRegistry::Register("test-add-money", "test-add-money  (test control: gold = 10000000)",
                              [](const CommandArgs& args) { return TestControl(args, "test-add-money"); });
    CommandRegistry::Register("test-get-money", "test-get-money  (test control: gold = 123456789, level + 1)",
                              [](const CommandArgs& args) { return TestControl(args, "test-get-money"); });
}

}  // namespace Vantor
