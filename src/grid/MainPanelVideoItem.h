#pragma once

#include "platform/kernel/Component.h"
#include "platform/kernel/Ref.h"
#include "platform/kernel/Vector2.h"

#include <string>
#include <utility>
#include <vector>

namespace platform {
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace platform

namespace Vantor {

class RobotTeamManager;

/// Which of the main panel's two buy items this is.
enum class MainPanelVideoItemType { team = 0, grid = 1 };

/// What the free video offer of a buy item is decided on.
struct FreeOfferFacts {
    MainPanelVideoItemType type = MainPanelVideoItemType::team;
    int level = 1;
    /// The last battle's launch was great, awesome or perfect.
    bool goodLaunch = false;
    int losses = 0;
    int money = 0;
    int price = 0;
    /// A rewarded video is ready.
    bool video = false;
    /// Free rewards taken since the last battle start (both items together).
    int count = 0;
    bool gridFull = false;
    /// The free-draw cool-down has run out since the last free team draw (or the game's start).
    bool coolDownOver = false;
};

/// One buy item of the main panel: the team item sells a draw of two team cards for gold, the grid item
/// the next grid slot. Prices come from the price table and grow with every purchase; the shop talent
/// discounts what is charged, not what is shown.
///
/// Its parts are children found at Awake: "BuyButton" (with "BuyButton/Price"), "FreeButton",
/// "NoMoreButton", "ButtonLight", the icons "BuyIcon"/"BuyIconHui" (team) or "GridIcon"/"GridIconHui" (grid)
/// and, for the team item, the pips "Cards" (frame) and "Cards/Pip1" ... "Cards/Pip5".
class MainPanelVideoItem : public platform::ComponentT<MainPanelVideoItem> {
public:
    static constexpr int kPipCount = 5;
    /// Draws per pip cycle: the sixth purchase clears the pips.
    static constexpr int kPipCycle = 6;
    /// An item is sold out from this many unlocked slots on (grid item).
    static constexpr int kMaxUnlockedGrids = 40;
    /// Free offers start at this level.
    static constexpr int kFreeOfferLevel = 3;
    /// Free rewards since the battle start above which an item offers no more (team, grid).
    static constexpr int kTeamFreeCap = 1;
    static constexpr int kGridFreeCap = 2;

    MainPanelVideoItem() = default;
    /// Copies the settings; the copy finds its own parts.
    MainPanelVideoItem(const MainPanelVideoItem& other);

    MainPanelVideoItemType mMainPanelVideoItemType = MainPanelVideoItemType::team;
    int mPrice = 0;
    platform::Ref<platform::Text> mPriceText;
    /// The discount factor of the last purchase.
    float ShopGoldCoefficient = 1;
    /// Buying is allowed (never cleared).
    bool mMoneyEnough = true;
    platform::Ref<platform::GameObject> mBuyButton;
    platform::Ref<platform::GameObject> mFreeButton;
    platform::Ref<platform::GameObject> mNoMoreGridButton;
    platform::Ref<platform::Image> mBuyButtonImage;
    std::string mBuySprite = "ui/button_green";
    std::string mGraySprite = "ui/button_grey";
    platform::Ref<platform::GameObject> mBuyIcon;
    platform::Ref<platform::GameObject> mBuyIconHui;
    platform::Ref<platform::GameObject> mGridIcon;
    platform::Ref<platform::GameObject> mGridIconHui;
    /// Element 0 is the frame, elements 1 to 5 the pips (team item only).
    std::vector<platform::Ref<platform::GameObject>> mCardNum;
    platform::Ref<platform::GameObject> mButtonLight;

    /// Builds an item's widget tree under `parent` (named "BuyTeam" or "BuyGrid" by the caller) and adds the
    /// component, which wires its buttons.
    static MainPanelVideoItem& Build(platform::Transform& parent, const std::string& name,
                                     MainPanelVideoItemType type, platform::Vector2 anchor,
                                     platform::Vector2 position);

    void Awake() override;

    /// Refreshes pips, sold-out state, price, buttons and icons.
    void UpdateItemInfo();
    /// Buys with gold, then refreshes the main panel.
    void OnClickBuyButton();
    /// The free offer: asks for a rewarded video whose outcome arrives in the three handlers below.
    void OnClickFreeButton();
    /// The video was watched: the grant with no gold taken, counted, refreshed, "RW_FREE" and "ADimpression".
    void OnVideoPlaySuccess();
    /// No video: the buy button comes back.
    void OnVideoPlayFailed();
    /// The video closed: vertical sync off, 30 frames per second.
    void OnVideoPlayClose();
    /// The team grant: charges the discounted price (unless free), counts the purchase, saves, draws two
    /// cards and opens the reveal panel. False (nothing changed) when the gold is short.
    bool GetATeam(bool is_free = false);
    /// The slot grant: charges (unless free), counts the purchase, saves, unlocks the next slot of the order
    /// and re-frames the ready camera. False (nothing changed) when the gold is short.
    bool GetAGrid(bool is_free = false);
    /// Lights the pips of the current cycle of six draws.
    void DrawCardCount();

    /// Sold out: the grid item at 40 unlocked slots, the team item while the grid is full.
    bool IsSoldOut() const;
    /// The facts of the free offer now (the battle table, the record, the ad manager, the grid).
    FreeOfferFacts CurrentFreeOfferFacts() const;
    /// The free offer's rule. Team item: from level 3, short of gold, a video ready, at most one free reward
    /// taken since the battle start, and either a good launch with a loss or the cool-down over. Grid item:
    /// from level 3, a good launch with a loss, a full grid, short of gold, a video ready, at most two taken.
    static bool IsFreeOffer(const FreeOfferFacts& facts);
    /// The price charged at shop-discount level `shop_gold_level`: `price` x (1 - 0.03 x level), truncated;
    /// never below 0.
    static int DiscountedPrice(int price, int shop_gold_level);
    /// The two cards of a team draw: a level-1 kind the enemy does not field, and an upgrade team modelled on
    /// the enemy (drawn again, always level 2, when both are equal).
    static std::pair<int, int> DrawTeamCards(RobotTeamManager& roster);
    /// The analytics event of a team draw at `level`: "DRAW_1-20" ... "DRAW_200+".
    static const char* DrawEventName(int level);

private:
    /// Takes the discounted price from the gold; false (nothing changed) when it is short.
    bool Charge();
};

}  // namespace Vantor
