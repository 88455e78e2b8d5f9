/*
 * Sells team draws and grid slots from two cards on the main panel, paid in gold or by watching a
 * video. Build makes the widgets and sets the type before Awake looks them up by name.
 * UpdateItemInfo then works out the price and picks the sold-out, free or buy button. A buy press
 * leads to GetATeam or GetAGrid, which take the gold through Charge; a free press goes through the
 * video request and ends in the same grants with the charge skipped. Gold and purchase counters
 * live in the account record, so the click and success handlers refresh the whole panel after a
 * grant.
 */
#include "grid/MainPanelVideoItem.h"

#include "battle/BattleTable.h"
#include "config/ConfigManager.h"
#include "core/AccountConfig.h"
#include "core/StringManager.h"
#include "core/UiBuilder.h"
#include "core/UiParts.h"
#include "grid/GetTeamPanel.h"
#include "grid/MainPanel.h"
#include "grid/RobotGridManager.h"
#include "grid/RobotTeamManager.h"
#include "hub/MainUI.h"
#include "platform/kernel/DateTime.h"
#include "platform/kernel/GameObject.h"
#include "platform/kernel/Log.h"
#include "platform/kernel/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/CameraManager.h"
#include "services/AdManager.h"
#include "services/AnalyticsLog.h"

#include <algorithm>
#include <cmath>

namespace Vantor {

namespace {

using platform::Color;
using platform::GameObject;
using platform::Vector2;

const Color kCardColor = Color::FromRgb(0x243b6b);
const Color kPipOff = Color::FromRgb(0x51607f);
const Color kPipOn = Color::FromRgb(0xffc928);

}  // namespace

// The widget references are left out on purpose: copied, they would point at the other item's
// children. A new setting has to be added to this list by hand, or a copy starts with its default.
MainPanelVideoItem::MainPanelVideoItem(const MainPanelVideoItem& other)
    : ComponentT(other),
      mMainPanelVideoItemType(other.mMainPanelVideoItemType),
      mPrice(other.mPrice),
      ShopGoldCoefficient(other.ShopGoldCoefficient),
      mMoneyEnough(other.mMoneyEnough),
      mBuySprite(other.mBuySprite),
      mGraySprite(other.mGraySprite) {}

// The child names given here are the keys Awake searches for, so a rename has to be made in both
// places. The three buttons share one position and size, and UpdateItemInfo decides which of them
// is seen.
MainPanelVideoItem& MainPanelVideoItem::Build(platform::Transform& parent, const std::string& name,
                                              MainPanelVideoItemType type, Vector2 anchor, Vector2 position) {
    const bool team = type == MainPanelVideoItemType::team;
    platform::Image& card =
        UiBuilder::Image(parent, name, "ui/card_panel", anchor, position, {470, 300}, kCardColor);
    platform::Transform& root = card.transform();
    UiBuilder::Label(root, "Title", team ? "TEAM" : "SLOT", {0.5f, 1.0f}, {0, -40}, {400, 70}, 56);

    const char* icon = team ? "BuyIcon" : "GridIcon";
    const char* icon_grey = team ? "BuyIconHui" : "GridIconHui";
    const char* sprite = team ? "ui/icon_cards" : "ui/icon_tile";
    UiBuilder::Decor(root, icon, sprite, {0.5f, 0.5f}, {-130, 20}, {130, 130});
    UiBuilder::Decor(root, icon_grey, std::string(sprite) + "_grey", {0.5f, 0.5f}, {-130, 20}, {130, 130});

    if (team) {
        GameObject& cards = UiBuilder::Widget(root, "Cards", {0.5f, 0.5f}, {70, 20}, {250, 60});
        cards.AddComponent<platform::Image>().SetSprite("ui/pip_frame");
        // Five pips of 40 at x = -100, -50, 0, 50 and 100 leave gaps of 10 and reach 120 to each
        // side, just inside the 250-wide frame. They start hidden because DrawCardCount lights
        // pips one by one but hides them only when a cycle restarts.
        for (int i = 1; i <= kPipCount; ++i) {
            platform::Image& pip =
                UiBuilder::Image(cards.transform(), "Pip" + std::to_string(i), "ui/pip", {0.5f, 0.5f},
                                 {-100.0f + 50.0f * (i - 1), 0}, {40, 40}, kPipOn);
            pip.SetRaycastTarget(false);
            pip.gameObject().SetActive(false);
        }
        // Created before the buttons so that it is drawn behind them: 460 x 150 around a 400 x 110
        // button leaves a rim of 30 at the sides and 20 above and below.
        UiBuilder::Decor(root, "ButtonLight", "ui/glow", {0.5f, 0.0f}, {0, 75}, {460, 150}, kPipOn);
    } else {
        UiBuilder::Decor(root, "ButtonLight", "ui/glow", {0.5f, 0.0f}, {0, 75}, {460, 150}, kPipOn);
    }

    platform::Button& buy = UiBuilder::Button(root, "BuyButton", "ui/button_green", "", {0.5f, 0.0f}, {0, 75},
                                              {400, 110}, Color::white());
    UiBuilder::Decor(buy.transform(), "Coin", "ui/coin", {0.0f, 0.5f}, {60, 0}, {70, 70});
    UiBuilder::Label(buy.transform(), "Price", "0", {0.5f, 0.5f}, {35, 0}, {290, 100}, 56);
    platform::Button& free = UiBuilder::Button(root, "FreeButton", "ui/button_blue", "FREE", {0.5f, 0.0f},
                                               {0, 75}, {400, 110}, Color::white());
    UiBuilder::Decor(free.transform(), "Play", "ui/icon_play", {0.0f, 0.5f}, {60, 0}, {60, 60});
    free.gameObject().SetActive(false);
    // Drawn over the buy button, so it also takes the press while the item is sold out.
    platform::Button& none = UiBuilder::Button(root, "NoMoreButton", "ui/button_grey", team ? "FULL" : "MAX",
                                               {0.5f, 0.0f}, {0, 75}, {400, 110}, Color::white());
    none.SetInteractable(false);
    none.gameObject().SetActive(false);

    // Added while inactive, so that it awakes (and collects its parts) knowing its type.
    card.gameObject().SetActive(false);
    auto& item = card.gameObject().AddComponent<MainPanelVideoItem>();
    item.mMainPanelVideoItemType = type;
    card.gameObject().SetActive(true);
    return item;
}

// Needs mMainPanelVideoItemType to be final, since the type decides which icons and pips are
// looked up; the references of the other kind stay null.
void MainPanelVideoItem::Awake() {
    const GameObject& root = gameObject();
    const bool team = mMainPanelVideoItemType == MainPanelVideoItemType::team;
    mBuyButton = UiParts::Child(root, "BuyButton");
    mFreeButton = UiParts::Child(root, "FreeButton");
    mNoMoreGridButton = UiParts::Child(root, "NoMoreButton");
    mButtonLight = UiParts::Child(root, "ButtonLight");
    mBuyButtonImage = mBuyButton ? mBuyButton->GetComponent<platform::Image>() : nullptr;
    GameObject* price = UiParts::Child(root, "BuyButton/Price");
    mPriceText = price ? price->GetComponent<platform::Text>() : nullptr;
    mBuyIcon = team ? UiParts::Child(root, "BuyIcon") : nullptr;
    mBuyIconHui = team ? UiParts::Child(root, "BuyIconHui") : nullptr;
    mGridIcon = team ? nullptr : UiParts::Child(root, "GridIcon");
    mGridIconHui = team ? nullptr : UiParts::Child(root, "GridIconHui");
    mCardNum.clear();
    if (team) {
        // The frame takes index 0 so that pip i sits at index i, which DrawCardCount relies on
        // when it starts its loops at 1.
        mCardNum.emplace_back(UiParts::Child(root, "Cards"));
        for (int i = 1; i <= kPipCount; ++i)
            mCardNum.emplace_back(UiParts::Child(root, "Cards/Pip" + std::to_string(i)));
    }
    if (platform::Button* buy = mBuyButton ? mBuyButton->GetComponent<platform::Button>() : nullptr)
        buy->onClick().AddListener([this] { OnClickBuyButton(); }, this);
    if (platform::Button* free = mFreeButton ? mFreeButton->GetComponent<platform::Button>() : nullptr)
        free->onClick().AddListener([this] { OnClickFreeButton(); }, this);
}

// Without a grid manager nothing counts as sold out. The team item depends on free room, not on a
// number of purchases, so it can come back on sale once a slot is vacated.
bool MainPanelVideoItem::IsSoldOut() const {
    const RobotGridManager* grid = RobotGridManager::mInstance;
    if (!grid) return false;
    if (mMainPanelVideoItemType == MainPanelVideoItemType::grid)
        return static_cast<int>(grid->mUnLockGrid.size()) >= kMaxUnlockedGrids;
    return grid->IsGridFull();
}

// Reads mPrice as it stands, so UpdateItemInfo has to set the price first. Without a battle table
// there is no good launch and no loss, which leaves the cool-down as the only way to an offer, and
// that for the team item alone.
FreeOfferFacts MainPanelVideoItem::CurrentFreeOfferFacts() const {
    FreeOfferFacts facts;
    facts.type = mMainPanelVideoItemType;
    const BattleTable* table = BattleTable::mInstance;
    facts.level = table ? table->mLevel : AccountConfig::GetInt(AccountConfig::kLevel, 1);
    // Relies on the order of ArrowResult: great and every value after it count as a good launch.
    facts.goodLaunch = table && table->mArrowResult >= ArrowResult::great;
    facts.losses = table ? table->mLoseCount : 0;
    facts.money = AccountConfig::GetInt(AccountConfig::kMoney, 0);
    facts.price = mPrice;
    facts.video = AdManager::IsVideoReady();
    facts.count = MainPanel::mInstance ? MainPanel::mInstance->mMainPanelItemVideoCount : 0;
    facts.gridFull = RobotGridManager::mInstance && RobotGridManager::mInstance->IsGridFull();
    if (const AdManager* ads = AdManager::mInstance) {
        // Falls back to 3600 seconds, one hour, without a configuration. Without an ad manager
        // coolDownOver keeps its default, false.
        const float cool_down = ConfigManager::mInstance ? ConfigManager::mInstance->mAdCDInSecond : 3600.0f;
        facts.coolDownOver =
            static_cast<double>(platform::DateTime::Now().SecondsSince(ads->mLastFreeVideoTime)) >= cool_down;
    }
    return facts;
}

// Enough gold rules an offer out, so a price of 0 never gives one. The caps are inclusive: with
// kTeamFreeCap = 1, counts 0 and 1 pass and 2 fails. For example a team item at level 3 with 50
// gold, price 100, a video ready, count 1 and the cool-down over is offered free; a grid item with
// the same facts is not, as it needs the lost good launch and a full grid.
bool MainPanelVideoItem::IsFreeOffer(const FreeOfferFacts& f) {
    if (f.level < kFreeOfferLevel || !f.video || f.money >= f.price) return false;
    const bool good_launch_lost = f.goodLaunch && f.losses >= 1;
    if (f.type == MainPanelVideoItemType::team)
        return f.count <= kTeamFreeCap && (good_launch_lost || f.coolDownOver);
    return good_launch_lost && f.gridFull && f.count <= kGridFreeCap;
}

void MainPanelVideoItem::UpdateItemInfo() {
    const bool team = mMainPanelVideoItemType == MainPanelVideoItemType::team;
    if (team) DrawCardCount();

    // A sold-out item stops here, with price and buttons left as they were under the grey button.
    // As the team item is sold out on a full grid, its free offer can only appear while there is
    // room, whereas the grid item's offer needs the grid full.
    const bool sold_out = IsSoldOut();
    UiParts::SetShown(mNoMoreGridButton, sold_out);
    if (sold_out) return;

    const ConfigManager* config = ConfigManager::mInstance;
    const int price = config ? config->GetBuyCardMoneyPrice(team ? 0 : 1) : 0;
    // The table's prices are whole numbers already; the ceiling keeps the rule if one ever is not.
    mPrice = static_cast<int>(std::ceil(static_cast<double>(price)));
    if (platform::Text* text = mPriceText.get()) text->SetText(std::to_string(mPrice));

    // Back to the plain buy state first, so that an offer which no longer holds disappears; the
    // offer then swaps the two buttons.
    UiParts::SetShown(mBuyButton, true);
    UiParts::SetShown(mFreeButton, false);
    if (IsFreeOffer(CurrentFreeOfferFacts())) {
        UiParts::SetShown(mBuyButton, false);
        UiParts::SetShown(mFreeButton, true);
        UiParts::SetShown(mBuyIcon, true);
        UiParts::SetShown(mBuyIconHui, false);
    }

    // From here the free button's own flag stands for the offer: the team icon and the button
    // sprite keep their coloured look during an offer although the gold is short.
    const bool free_shown = mFreeButton && mFreeButton->activeSelf();
    const bool affordable = AccountConfig::GetInt(AccountConfig::kMoney, 0) >= mPrice;
    if (platform::Image* image = mBuyButtonImage.get())
        image->SetSprite(affordable || free_shown ? mBuySprite : mGraySprite);
    if (team) {
        UiParts::SetShown(mBuyIcon, affordable || free_shown);
        UiParts::SetShown(mBuyIconHui, !(affordable || free_shown));
    } else {
        UiParts::SetShown(mGridIcon, affordable);
        UiParts::SetShown(mGridIconHui, !affordable);
    }
}

// The position in the cycle is the purchase count modulo 6: after 7 draws n is 1 and one pip is
// lit, after 11 n is 5 and the glow comes on too, after 12 n is 0 and everything is cleared. A
// negative count is read as 0.
void MainPanelVideoItem::DrawCardCount() {
    const int n = std::max(0, AccountConfig::GetInt(AccountConfig::kBugTeamNumber, 0)) % kPipCycle;
    if (n == 0) {
        UiParts::SetShown(mButtonLight, false);
        for (size_t i = 1; i < mCardNum.size(); ++i)
            UiParts::SetShown(mCardNum[i], false);
        return;
    }
    // Pips above n keep their state: they were cleared when the cycle began.
    for (int i = 1; i <= n && i < static_cast<int>(mCardNum.size()); ++i)
        UiParts::SetShown(mCardNum[i], true);
    if (n == kPipCount) UiParts::SetShown(mButtonLight, true);
}

// The gold is checked inside the grant, whose result is ignored here. The refresh follows a
// refused purchase as well, and after a successful one it brings in the next price.
void MainPanelVideoItem::OnClickBuyButton() {
    if (mMoneyEnough) {
        if (mMainPanelVideoItemType == MainPanelVideoItemType::grid)
            GetAGrid(false);
        else
            GetATeam(false);
    }
    if (MainPanel* panel = MainPanel::mInstance) panel->UpdatePanelInfo();
}

void MainPanelVideoItem::OnClickFreeButton() {
    // The outcome may arrive after the item is gone, so the callbacks hold a reference and do
    // nothing when it no longer yields the item.
    const platform::Ref<MainPanelVideoItem> self(this);
    AdManager::RequestVideo(
        [self] {
            if (MainPanelVideoItem* item = self.get()) item->OnVideoPlaySuccess();
        },
        [self] {
            if (MainPanelVideoItem* item = self.get()) item->OnVideoPlayFailed();
        },
        [self] {
            if (MainPanelVideoItem* item = self.get()) item->OnVideoPlayClose();
        });
}

// The grant and the count come before the refresh because the free offer is decided on both: a
// team draw has just restarted the cool-down, and the raised count may have passed the cap.
void MainPanelVideoItem::OnVideoPlaySuccess() {
    UiParts::SetShown(mBuyButton, true);
    UiParts::SetShown(mFreeButton, false);
    if (mMainPanelVideoItemType == MainPanelVideoItemType::team)
        GetATeam(true);
    else
        GetAGrid(true);
    if (MainPanel* panel = MainPanel::mInstance) {
        ++panel->mMainPanelItemVideoCount;
        panel->UpdatePanelInfo();
    }
    const int level = BattleTable::mInstance ? BattleTable::mInstance->mLevel
                                             : AccountConfig::GetInt(AccountConfig::kLevel, 1);
    const std::string level_param = "level=" + std::to_string(level);
    AnalyticsLog::Send("RW_FREE", {level_param});
    AnalyticsLog::Send("ADimpression", {level_param});
}

// Nothing is counted and no cool-down restarts, so the next UpdateItemInfo can show the offer
// again if its facts still hold.
void MainPanelVideoItem::OnVideoPlayFailed() {
    UiParts::SetShown(mBuyButton, true);
    UiParts::SetShown(mFreeButton, false);
}

// Touches frame pacing only; the reward depends on OnVideoPlaySuccess alone.
void MainPanelVideoItem::OnVideoPlayClose() {
    platform::Time::SetVSyncCount(0);
    platform::Time::SetTargetFrameRate(MainUI::kFrameRate);
}

// Works in 64 bits because price x 100 would overflow an int from about 21 million on. The
// division drops the fraction: 55 at level 1 is 5335 / 100 = 53.
int MainPanelVideoItem::DiscountedPrice(int price, int shop_gold_level) {
    // In hundredths, so that 1000 at level 10 is 700 and not 699 as a binary 0.7 would make it. Past level 33
    // the factor would turn negative and a purchase would pay the player: it stops at free.
    const long long percent = std::max(0LL, 100LL - 3LL * shop_gold_level);
    return static_cast<int>(static_cast<long long>(price) * percent / 100);
}

// Changes the gold in the record but does not save; the grants save once they have raised their
// counter. Having exactly the price is enough: 700 gold pays for a price of 1000 at level 10 and
// leaves 0.
bool MainPanelVideoItem::Charge() {
    const int gold = AccountConfig::GetInt(AccountConfig::kMoney, 0);
    const int level = AccountConfig::GetInt(AccountConfig::kShopGoldLevel, 0);
    // For information only: the amount taken comes from DiscountedPrice, and a refused purchase
    // updates this factor too.
    ShopGoldCoefficient = 1.0f - 0.03f * static_cast<float>(level);
    const int charged = DiscountedPrice(mPrice, level);
    if (gold < charged) return false;
    AccountConfig::SetInt(AccountConfig::kMoney, gold - charged);
    return true;
}

// A tie is redrawn once and not compared again; the second call passes true to ask for the other
// kind of upgrade draw.
std::pair<int, int> MainPanelVideoItem::DrawTeamCards(RobotTeamManager& roster) {
    const int first = roster.GetUnlockRobotTeam_oc();
    int second = roster.GetUnlickRobotTeam_ocUp(false);
    if (second == first) second = roster.GetUnlickRobotTeam_ocUp(true);
    return {first, second};
}

// The first matching bound wins, so each is inclusive: 20 gives "DRAW_1-20", 21 the next band, 200
// still "DRAW_151-200" and 201 the last. Levels below 1 fall into the first band.
const char* MainPanelVideoItem::DrawEventName(int level) {
    if (level <= 20) return "DRAW_1-20";
    if (level <= 40) return "DRAW_21-40";
    if (level <= 60) return "DRAW_41-60";
    if (level <= 80) return "DRAW_61-80";
    if (level <= 100) return "DRAW_81-100";
    if (level <= 150) return "DRAW_101-150";
    if (level <= 200) return "DRAW_151-200";
    return "DRAW_200+";
}

// The return value tells whether the purchase went through, not whether the cards were shown: from
// the charge on, every path returns true.
bool MainPanelVideoItem::GetATeam(bool is_free) {
    if (!is_free && !Charge()) return false;
    if (is_free) {
        // The free draw's cool-down starts again (memory only; the record's stamp is not read back).
        if (AdManager* ads = AdManager::mInstance) ads->mLastFreeVideoTime = platform::DateTime::Now();
        AccountConfig::SetValue(AccountConfig::kLastFreeVideoDate, StringManager::getDateString());
    }
    // Free draws count as well, so they also move the pips on.
    AccountConfig::SetInt(AccountConfig::kBugTeamNumber,
                          AccountConfig::GetInt(AccountConfig::kBugTeamNumber, 0) + 1);
    // Gold, counter and stamp are saved together before the cards are drawn, so closing the game
    // during the reveal does not undo the payment.
    AccountConfig::SaveAccount();

    RobotTeamManager* roster = RobotTeamManager::mInstance;
    if (!roster) {
        platform::Log::Error("GetATeam: no roster; the draw is lost");
        return true;
    }
    const auto [first, second] = DrawTeamCards(*roster);
    if (GetTeamPanel* reveal = MainUI::mInstance ? MainUI::mInstance->mGetTeamPanel.get() : nullptr)
        reveal->GetTeam(roster->GetBlockTeam(first), false, roster->GetBlockTeam(second), false, false);
    else
        platform::Log::Error("GetATeam: no team reveal panel; cards {} and {} are not shown", first, second);

    const int level = BattleTable::mInstance ? BattleTable::mInstance->mLevel
                                             : AccountConfig::GetInt(AccountConfig::kLevel, 1);
    AnalyticsLog::Send(DrawEventName(level));
    return true;
}

// Follows the same order as GetATeam: charge, count, save, then deliver. No cool-down restarts
// here, even for a free slot.
bool MainPanelVideoItem::GetAGrid(bool is_free) {
    if (!is_free && !Charge()) return false;
    AccountConfig::SetInt(AccountConfig::kBugGridNumber,
                          AccountConfig::GetInt(AccountConfig::kBugGridNumber, 0) + 1);
    AccountConfig::SaveAccount();
    if (RobotGridManager* grid = RobotGridManager::mInstance) grid->UnLockAGrid();
    // Comes after the unlock so that the camera's new target can take the added slot into account.
    if (CameraManager* camera = CameraManager::mInstance) camera->UpdateCameraReadyTarget();
    return true;
}

}  // namespace Vantor
