/*
 * Spins two three-cell reels and draws a weighted unit kind and star count for the boss win
 * screen. StartRoll triggers the clip, picks the table entry and puts random faces on the side
 * cells; Update then derives the cell positions from the clip's normalized time, so the reels keep
 * no motion state of their own. The animation events SetRollNumber and RollFinish, wired up in
 * Awake, put the result on cell 0 and hand control back through mBattleWinBossPanel. The flags
 * mRolling and mDrawn keep that hand-back to one per roll and make sure a result has been drawn by
 * then.
 */
#include "hub/BossRoller.h"

#include "core/UiBuilder.h"
#include "hub/BattleWinBossPanel.h"
#include "hub/RollerParts.h"
#include "platform/anim/Animator.h"
#include "platform/kernel/GameObject.h"
#include "platform/kernel/Log.h"
#include "platform/kernel/Random.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Vantor {

namespace {

using platform::Color;

constexpr float kCell = 130;
constexpr float kReelX = 140;
/// Full turns of each reel; the star reel runs a little longer so that the two stop one after the other.
constexpr int kUnitTurns = 5;
constexpr int kStarTurns = 6;

// The child names made here are looked up again by CollectReel as "<name>/Image<i>", so both must
// change together.
void BuildReel(platform::Transform& parent, const char* name, float x, const std::string& caption_sprite) {
    RollerParts::BuildReelBack(parent, std::string(name) + "Back", x, -30, 220,
                               kCell * BossRoller::kImageCount);
    UiBuilder::Decor(parent, std::string(name) + "Caption", caption_sprite, {0.5f, 0.5f}, {x, 205}, {80, 80});
    platform::GameObject& reel = UiBuilder::Widget(parent, name, {0.5f, 0.5f}, {x, -30}, {220, kCell});
    for (int i = 0; i < BossRoller::kImageCount; ++i)
        UiBuilder::Decor(reel.transform(), "Image" + std::to_string(i), "ui/white", {0.5f, 0.5f}, {0, 0},
                         {116, 116});
}

// A missing child is skipped and the later ones move up an index, so Image0 has to exist: the rest
// of the class treats entry 0 as the result cell.
void CollectReel(const platform::GameObject& root, const char* name,
                 std::vector<platform::Ref<platform::Image>>& out) {
    out.clear();
    for (int i = 0; i < BossRoller::kImageCount; ++i)
        if (platform::Transform* t = root.transform().Find(std::string(name) + "/Image" + std::to_string(i)))
            out.emplace_back(t->gameObject().GetComponent<platform::Image>());
}

// Places the cells for eased progress t. The travel still to go is whole * (1 - t): with 5 turns
// that is 130 * 3 * 5 = 1950 at the start and 0 at t = 1, which leaves cell 0 in the centre, cell
// 1 at 130 and cell 2 at -130.
void LayOutReel(const std::vector<platform::Ref<platform::Image>>& images, float t, int turns) {
    const float whole = kCell * BossRoller::kImageCount * static_cast<float>(turns);
    for (size_t i = 0; i < images.size(); ++i) {
        platform::Image* image = images[i].get();
        if (!image) continue;
        const float rest = i == 0 ? 0.0f : (i == 1 ? kCell : -kCell);
        const float y = RollerParts::WrapCell(rest + whole * (1.0f - t), kCell, BossRoller::kImageCount);
        if (auto* rect = image->gameObject().GetComponent<platform::RectTransform>())
            rect->SetAnchoredPosition({0, y});
        Color c = image->color();
        c.a = RollerParts::EdgeAlpha(y, kCell);
        image->SetColor(c);
    }
}

// Values count from 1 and are clamped to the list: with seven sprites, 0 gives the first and 9 the
// seventh. The fallback is static because a reference to it is returned.
const std::string& Pick(const std::vector<std::string>& sprites, int value) {
    static const std::string none = "ui/white";
    if (sprites.empty()) return none;
    return sprites[static_cast<size_t>(std::clamp(value - 1, 0, static_cast<int>(sprites.size()) - 1))];
}

// The index is only in range because Range leaves out its upper bound.
int RandomElement(const std::vector<int>& values, int fallback) {
    if (values.empty()) return fallback;
    return values[static_cast<size_t>(platform::Random::Range(0, static_cast<int>(values.size())))];
}

}  // namespace

// The roll count, the table entry and the rolling flags are not taken over, so the copy's first
// roll counts as a first roll again.
BossRoller::BossRoller(const BossRoller& other)
    : ComponentT(other),
      mRobotSpriteList(other.mRobotSpriteList),
      mStarSpriteList(other.mStarSpriteList),
      mResultRobot(other.mResultRobot),
      mStarResult(other.mStarResult) {}

BossRoller& BossRoller::Build(platform::Transform& window) {
    platform::GameObject& root = RollerParts::BuildWindow(window, kController);
    platform::Transform& t = root.transform();
    BuildReel(t, "UnitReel", -kReelX, "ui/icon_cards");
    BuildReel(t, "StarReel", kReelX, "ui/star");
    RollerParts::BuildPointers(t, kReelX + 140, -30);
    return root.AddComponent<BossRoller>();
}

void BossRoller::Awake() {
    const platform::GameObject& root = gameObject();
    mAnimator = root.GetComponent<platform::Animator>();
    CollectReel(root, "UnitReel", mImage1List);
    CollectReel(root, "StarReel", mImage2List);
    // The reels show the default result before the first roll.
    for (size_t i = 0; i < mImage1List.size(); ++i)
        if (platform::Image* image = mImage1List[i].get())
            image->SetSprite(Pick(mRobotSpriteList, static_cast<int>(i) + 1));
    for (size_t i = 0; i < mImage2List.size(); ++i)
        if (platform::Image* image = mImage2List[i].get())
            image->SetSprite(Pick(mStarSpriteList, static_cast<int>(i) + 1));
    if (platform::Animator* animator = mAnimator.get()) {
        // Both names must match the events set in the animation clip. RollFinish can make up for a
        // missing draw event, but nothing here makes up for a missing finish event.
        animator->AddEventHandler("SetRollNumber", *this, [this] { SetRollNumber(); });
        animator->AddEventHandler("RollFinish", *this, [this] { RollFinish(); });
    }
    LayOutReels(1.0f);
}

void BossRoller::Update() {
    const platform::Animator* animator = mAnimator.get();
    // Outside the "Roll" state the progress is 1, so the reels stand at their rest positions
    // before and after a spin.
    LayOutReels(animator && animator->IsInState("Roll") ? animator->normalizedTime() : 1.0f);
}

void BossRoller::LayOutReels(float t) {
    // The unit reel stops first, at 85 % of the clip; the star reel at its end.
    LayOutReel(mImage1List, RollerParts::EaseOut(std::min(1.0f, t / 0.85f)), kUnitTurns);
    // At clip time 0.425 the unit reel is eased from 0.5 and this one from 0.425.
    LayOutReel(mImage2List, RollerParts::EaseOut(t), kStarTurns);
}

// ---------------------------------------------------------------------------------------------------------
// Drawing

std::optional<ConfigManager::BossRollerConfig> BossRoller::ConfigFor(
    const std::vector<ConfigManager::BossRollerConfig>& list, int boss_index) {
    // Must come before the clamp, whose upper bound would otherwise be -1, below its lower bound,
    // which is undefined behaviour.
    if (list.empty()) return std::nullopt;
    const int index = std::clamp(boss_index - 1, 0, static_cast<int>(list.size()) - 1);
    return list[static_cast<size_t>(index)];
}

// With weights {50, 30, 20}, draws 0 to 49 give position 0, 50 to 79 give 1 and 80 to 99 give 2.
// Comparing with x + 1 keeps a leading weight of 0 from winning on draw 0.
int BossRoller::WeightedPosition(const std::vector<int>& weights, int x) {
    int sum = 0;
    for (size_t i = 0; i < weights.size(); ++i) {
        sum += weights[i];
        if (sum >= x + 1) return static_cast<int>(i);
    }
    return 0;
}

int BossRoller::DrawPosition(const std::vector<int>& weights) {
    int total = 0;
    for (int w : weights)
        total += w;
    // Empty or all-zero weights leave nothing to draw from, so position 0 stands in for a draw.
    if (total <= 0) return 0;
    return WeightedPosition(weights, platform::Random::Range(0, total));
}

void BossRoller::StartRoll() {
    gameObject().SetActive(true);
    if (platform::Animator* animator = mAnimator.get()) animator->SetTrigger("Roll");
    const ConfigManager* config = ConfigManager::mInstance;
    // mConfig holds its own copy of the entry, so a boss counter that moves on during the roll
    // does not change what SetRollNumber draws from.
    mConfig = config ? ConfigFor(config->mBossRollerConfigList, config->mCurrentBossIndex) : std::nullopt;
    if (!mConfig) platform::Log::Error("BossRoller: no boss roller table; the reward is kind 1 with 1 star");
    const std::vector<int> no_values;
    const std::vector<int>& kinds = mConfig ? mConfig->mTypeSetInt : no_values;
    const std::vector<int>& stars = mConfig ? mConfig->mStarSetInt : no_values;
    // Starts at 1: cell 0 keeps its old face until SetRollNumber gives it the result.
    for (size_t i = 1; i < mImage1List.size(); ++i)
        if (platform::Image* image = mImage1List[i].get())
            image->SetSprite(Pick(mRobotSpriteList, RandomElement(kinds, 1)));
    for (size_t i = 1; i < mImage2List.size(); ++i)
        if (platform::Image* image = mImage2List[i].get())
            image->SetSprite(Pick(mStarSpriteList, RandomElement(stars, 1)));
    // Raised before the draw, so SetRollNumber sees 1 on the first roll and 2 on the re-roll.
    ++mRollTime;
    mRolling = true;
    mDrawn = false;
}

void BossRoller::SetRollNumber() {
    int kind = 1;
    int star = 1;
    if (mConfig) {
        const int kind_at = DrawPosition(mConfig->mTypeRateInt);
        // Weights and values are separate lists. A position past the end of the values leaves the
        // default of 1; with kinds {2, 5} and weights {70, 30}, draw 75 gives position 1 and so
        // kind 5.
        if (static_cast<size_t>(kind_at) < mConfig->mTypeSetInt.size())
            kind = mConfig->mTypeSetInt[static_cast<size_t>(kind_at)];
        const std::vector<int>& weights = mRollTime <= 1 ? mConfig->mFirstRateInt : mConfig->mRerollRateInt;
        const int star_at = DrawPosition(weights);
        if (static_cast<size_t>(star_at) < mConfig->mStarSetInt.size())
            star = mConfig->mStarSetInt[static_cast<size_t>(star_at)];
    }
    if (!mImage1List.empty())
        if (platform::Image* image = mImage1List[0].get()) image->SetSprite(Pick(mRobotSpriteList, kind));
    if (!mImage2List.empty())
        if (platform::Image* image = mImage2List[0].get()) image->SetSprite(Pick(mStarSpriteList, star));
    // The drawn values are stored unclamped, while Pick clamps the face shown, so the sprite lists
    // need an entry for each value the table can give.
    mResultRobot = kind;
    mStarResult = star;
    mDrawn = true;
}

void BossRoller::RollFinish() {
    // A finish event without a running roll, or a second one for the same roll, stops here.
    if (!mRolling) return;
    if (!mDrawn) SetRollNumber();
    // Cleared before the call, so a roll the screen might start from inside its RollFinish keeps
    // its own flag.
    mRolling = false;
    if (BattleWinBossPanel* screen = mBattleWinBossPanel.get()) screen->RollFinish();
}

}  // namespace Vantor
