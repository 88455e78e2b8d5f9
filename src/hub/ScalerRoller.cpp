/*
 * Runs one multiplier reel from the draw to the payout and back to the owning result screen.
 * StartRoll must come first: it draws the number, triggers the animator and arms the payout.
 * Update then moves the images by the clip's progress, while the clip's events call SetRollNumber
 * and RollFinish. RollFinish pays, then either starts the HUD's score display or schedules
 * ShowFinish, which hides the reel and calls the screen's RollFinish after a delay.
 */
#include "hub/ScalerRoller.h"

#include "battle/BattleTable.h"
#include "config/ConfigManager.h"
#include "core/AccountConfig.h"
#include "core/UiBuilder.h"
#include "hub/BattleLosePanel.h"
#include "hub/BattleWinPanel.h"
#include "hub/GamingPanel.h"
#include "hub/GamingPanelResultScore.h"
#include "hub/MainUI.h"
#include "hub/RollerParts.h"
#include "platform/anim/Animator.h"
#include "platform/kernel/GameObject.h"
#include "platform/kernel/Log.h"
#include "platform/kernel/Random.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Vantor {

namespace {

using platform::Color;

}  // namespace

// The image lists, the animator, the screen and the rolling flag keep their defaults, so a copy of
// a rolling reel is not rolling itself.
ScalerRoller::ScalerRoller(const ScalerRoller& other)
    : ComponentT(other), mNumberSprite(other.mNumberSprite), mNumber(other.mNumber) {}

ScalerRoller& ScalerRoller::Build(platform::Transform& window) {
    platform::GameObject& root = RollerParts::BuildWindow(window, kController);
    platform::Transform& t = root.transform();
    // The back is one full span of the reel, 150 * 3 = 450 high.
    RollerParts::BuildReelBack(t, "ReelBack", 0, 0, 300, kCellHeight * kImageCount);
    UiBuilder::Label(t, "X", "x", {0.5f, 0.5f}, {-250, 0}, {110, 150}, 110, true, Color::FromRgb(0xffd54a));
    platform::GameObject& reel = UiBuilder::Widget(t, "Reel", {0.5f, 0.5f}, {0, 0}, {300, kCellHeight});
    const std::vector<std::string> sprites{"ui/level_1", "ui/level_2", "ui/level_3"};
    // Awake finds the images by these names, and index 0 is the one that shows the result. They
    // start stacked at the centre; LayOutReel spreads them out.
    for (int i = 0; i < kImageCount; ++i)
        UiBuilder::Decor(reel.transform(), "Image" + std::to_string(i), sprites[static_cast<size_t>(i) % 3],
                         {0.5f, 0.5f}, {0, 0}, {124, 124});
    // The pay line: two pointers at the middle cell.
    RollerParts::BuildPointers(t, 170, 0);
    return root.AddComponent<ScalerRoller>();
}

void ScalerRoller::Awake() {
    platform::GameObject& root = gameObject();
    mAnimator = root.GetComponent<platform::Animator>();
    mImageList.clear();
    mRectList.clear();
    for (int i = 0; i < kImageCount; ++i) {
        platform::Transform* t = root.transform().Find("Reel/Image" + std::to_string(i));
        // A missing image is skipped in both lists, so an index still means the same image in
        // each.
        if (!t) continue;
        mImageList.emplace_back(t->gameObject().GetComponent<platform::Image>());
        mRectList.emplace_back(t->gameObject().GetComponent<platform::RectTransform>());
    }
    if (platform::Animator* animator = mAnimator.get()) {
        // The names must match the events in the controller. Passing this component as owner makes
        // the animator skip the handlers once it is destroyed.
        animator->AddEventHandler("SetRollNumber", *this, [this] { SetRollNumber(); });
        animator->AddEventHandler("RollFinish", *this, [this] { RollFinish(); });
    }
    // Progress 1 is the resting layout, so the reel looks stopped before its first roll.
    LayOutReel(1.0f);
}

void ScalerRoller::Update() {
    const platform::Animator* animator = mAnimator.get();
    // The reel also rests between the trigger and the moment the animator enters "Roll".
    if (animator && animator->IsInState("Roll"))
        LayOutReel(RollerParts::EaseOut(animator->normalizedTime()));
    else
        LayOutReel(1.0f);
}

void ScalerRoller::LayOutReel(float t) {
    // Image i rests i cells above the pay line (wrapped), so image 0 stands on it when the reel stops; the
    // reel runs downwards through whole turns.
    const float travel = kCellHeight * kImageCount * kTurns * t;
    for (size_t i = 0; i < mRectList.size(); ++i) {
        // Image 2 belongs two cells up, which wraps to one cell below the pay line, hence the
        // negative offset.
        const float rest = i == 0 ? 0.0f : (i == 1 ? kCellHeight : -kCellHeight);
        // The full way is 150 * 3 * 6 = 2700, a whole number of 450 spans, so the layouts at t = 0
        // and t = 1 are the same. At t = 0.875, 337.5 is left and image 0 wraps to -112.5.
        const float y = RollerParts::WrapCell(rest + kCellHeight * kImageCount * kTurns - travel, kCellHeight,
                                              kImageCount);
        if (platform::RectTransform* rect = mRectList[i].get()) rect->SetAnchoredPosition({0, y});
        // Cells fade towards the window's edges, where they wrap round.
        if (i < mImageList.size())
            if (platform::Image* image = mImageList[i].get()) {
                Color c = image->color();
                // Replacing just the alpha keeps the image's tint.
                c.a = RollerParts::EdgeAlpha(y, kCellHeight);
                image->SetColor(c);
            }
    }
}

void ScalerRoller::StartRoll() {
    // Activation comes before the trigger: an animator whose object was deactivated rebinds when
    // enabled, which would reset a trigger set earlier.
    gameObject().SetActive(true);
    if (platform::Animator* animator = mAnimator.get()) animator->SetTrigger("Roll");
    // Decoys draw from the first three sprites at most. With no sprites the loop is skipped, so
    // Range is not asked for an empty range.
    const size_t choices = std::min<size_t>(3, mNumberSprite.size());
    for (size_t i = 1; i < mImageList.size() && choices > 0; ++i)
        if (platform::Image* image = mImageList[i].get())
            image->SetSprite(
                mNumberSprite[static_cast<size_t>(platform::Random::Range(0, static_cast<int>(choices)))]);
    BattleTable* table = BattleTable::mInstance;
    // Taken before the payout multiplies the score, as the value the display counts up from.
    mStartRollMoney = table ? table->mScore : 0;
    ConfigManager* config = ConfigManager::mInstance;
    // Without a table or config the multiplier falls back to 1.
    mNumber = config && table ? config->GetRollerNumber(table->mLevel) : 1;
    mRolling = true;
    mPaid = 0;
}

void ScalerRoller::SetRollNumber() {
    // The clamp guards the sprite index only: 2 gives index 1, and 7 would give index 2. The
    // payout uses mNumber as it is.
    const size_t index = static_cast<size_t>(std::clamp(mNumber, 1, 3) - 1);
    if (!mImageList.empty() && index < mNumberSprite.size())
        if (platform::Image* image = mImageList[0].get()) image->SetSprite(mNumberSprite[index]);
}

void ScalerRoller::RollFinish() {
    // Exactly one payout per roll, whatever the clip does.
    if (!mRolling) return;
    // Cleared before paying, so a repeated event or a nested call returns at the check above.
    mRolling = false;
    // Sets the picture again, so it matches the payout even if the clip's own event did not fire.
    SetRollNumber();

    BattleTable* table = BattleTable::mInstance;
    if (table) {
        // The product replaces the table's score: 120 with multiplier 3 becomes 360, and 360 is
        // added to the stored money.
        table->mScore *= mNumber;
        mPaid = table->mScore;
        AccountConfig::SetInt(AccountConfig::kMoney, AccountConfig::GetInt(AccountConfig::kMoney, 0) + mPaid);
        AccountConfig::SaveAccount();
    } else {
        platform::Log::Error("ScalerRoller: no battle table; the roll pays nothing");
    }
    // The screen's RollFinish runs here right after the payout, and once more through ShowFinish.
    ShowFinishExe();

    GamingPanel* hud = GamingPanel::Current();
    GamingPanelResultScore* display = hud ? hud->mGamingPanelResultScore.get() : nullptr;
    platform::Animator* display_animator = display ? display->mAnimator.get() : nullptr;
    if (mNumber > 1 && display_animator && display->gameObject().activeInHierarchy()) {
        display->mScalerRoller = this;
        if (platform::Text* scaler = display->mSaclerText.get()) scaler->SetText("X2");
        // The display starts from the score before multiplication, since the table already holds
        // the product.
        display->mMoney = mStartRollMoney;
        if (platform::Text* money = display->mMoneyText.get())
            money->SetText(std::to_string(mStartRollMoney));
        display_animator->SetEnabled(true);
        display_animator->SetTrigger("X" + std::to_string(mNumber));
        return;
    }
    // A x1 roll, or no display to count up: the hand-back comes after a pause.
    platform::GameObject* screen = mBattleWinPanel    ? &mBattleWinPanel->gameObject()
                                   : mBattleLosePanel ? &mBattleLosePanel->gameObject()
                                                      : &gameObject();
    // The Ref makes the callback do nothing if the reel is destroyed during the pause.
    platform::Tween::DelayedCall(kShowFinishDelay, [self = platform::Ref<ScalerRoller>(this)] {
        if (ScalerRoller* roller = self.get()) roller->ShowFinish();
    }).SetLink(*screen);
}

void ScalerRoller::ShowFinish() {
    gameObject().SetActive(false);
    platform::GameObject* screen = mBattleWinPanel    ? &mBattleWinPanel->gameObject()
                                   : mBattleLosePanel ? &mBattleLosePanel->gameObject()
                                                      : nullptr;
    if (!screen) return;
    // The reel is inactive by now, so this delay is linked to the screen instead.
    platform::Tween::DelayedCall(kHandBackDelay, [self = platform::Ref<ScalerRoller>(this)] {
        if (ScalerRoller* roller = self.get()) roller->ShowFinishExe();
    }).SetLink(*screen);
}

void ScalerRoller::ShowFinishExe() {
    if (BattleWinPanel* win = mBattleWinPanel.get())
        win->RollFinish();
    else if (BattleLosePanel* lose = mBattleLosePanel.get())
        lose->RollFinish();
}

}  // namespace Vantor
