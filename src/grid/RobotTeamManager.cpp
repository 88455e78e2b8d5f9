/*
 * Creates teams from templates, tracks the player's and the enemy's teams through a battle, keeps
 * the unlocked team ids and draws random teams and trade offers from them. Ids are kind times 100
 * plus level, so 203 is level 3 of kind 2, and much of the code relies on that arithmetic. Awake
 * loads the templates, GetRobotTeam copies one and lists the copy, StartBattle passes the battle
 * factors on, and ReleaseBattle destroys the teams of both sides. The lists hold references that
 * turn empty when a team is destroyed, so walks skip empty entries or work on a snapshot from
 * Live.
 */
#include "grid/RobotTeamManager.h"

#include "battle/BossBase.h"
#include "battle/RobotBase.h"
#include "battle/RobotTeam.h"
#include "config/ConfigManager.h"
#include "core/AccountConfig.h"
#include "core/StringManager.h"
#include "platform/anim/Animator.h"
#include "platform/kernel/GameObject.h"
#include "platform/kernel/Log.h"
#include "platform/kernel/Random.h"
#include "platform/kernel/Resources.h"

#include <algorithm>
#include <sstream>

namespace Vantor {

RobotTeamManager* RobotTeamManager::mInstance = nullptr;

namespace {

constexpr int kKinds = 7;
// Levels 6 and 7 are looked for with each kind, but RequiredTeamIds asks for level 6 of kinds 1
// and 2 only. The others may be absent without an error.
constexpr int kTemplateLevels = 7;
// Kind 1 is unlocked from the start; it stands in when there is nothing else to draw.
constexpr int kFirstKind = 101;

// The list must not be empty, as there would be no index to draw; callers test for that first. An
// id listed twice has twice the chance.
template <class T>
const T& PickUniform(const std::vector<T>& list) {
    return list[platform::Random::Range(0, static_cast<int>(list.size()))];
}

// Drops destroyed entries, scanning from the end so that no entry is skipped.
void DropDestroyed(std::vector<platform::Ref<RobotTeam>>& list) {
    // The test runs before the decrement, so the unsigned index handles an empty list and still
    // reaches entry 0.
    for (size_t i = list.size(); i-- > 0;)
        if (!list[i]) list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
}

int UnitCount(const std::vector<platform::Ref<RobotTeam>>& teams) {
    int count = 0;
    for (const auto& ref : teams)
        if (const RobotTeam* team = ref.get()) count += static_cast<int>(team->Units().size());
    return count;
}

int LivingUnits(const std::vector<platform::Ref<RobotTeam>>& teams) {
    int alive = 0;
    for (const auto& ref : teams)
        if (const RobotTeam* team = ref.get()) alive += team->LivingCount();
    return alive;
}

// Copies the living teams out, so that the caller can run code that changes the list while
// walking. The result holds plain pointers and is meant for immediate use, not for keeping.
std::vector<RobotTeam*> Live(const std::vector<platform::Ref<RobotTeam>>& teams) {
    std::vector<RobotTeam*> out;
    for (const auto& ref : teams)
        if (RobotTeam* team = ref.get()) out.push_back(team);
    return out;
}

}  // namespace

// Templates, battle lists, bosses and the trade hook are not taken over; the copy loads its own
// templates in Awake.
RobotTeamManager::RobotTeamManager(const RobotTeamManager& other)
    : ComponentT(other),
      mUnlockTeam(other.mUnlockTeam),
      mLevelMaxLimit(other.mLevelMaxLimit),
      mIsTeamRemplacement(other.mIsTeamRemplacement) {}

// Seven kinds with levels 1 to 5 make 35 ids, and 106 and 206 bring the list to 37.
std::vector<int> RobotTeamManager::RequiredTeamIds() {
    std::vector<int> ids;
    for (int kind = 1; kind <= kKinds; ++kind)
        for (int level = 1; level <= 5; ++level)
            ids.push_back(kind * 100 + level);
    ids.push_back(106);
    ids.push_back(206);
    return ids;
}

void RobotTeamManager::Awake() {
    if (mInstance && mInstance != this)
        platform::Log::Warning("RobotTeamManager: a second roster replaces the first");
    mInstance = this;
    LoadTemplates();
}

void RobotTeamManager::OnDestroy() {
    // Only the registered roster clears the pointer, so destroying a replaced one leaves its
    // successor in place.
    if (mInstance == this) mInstance = nullptr;
}

int RobotTeamManager::LoadTemplates() {
    // The list is rebuilt from nothing, so a reload cannot leave duplicates or empty entries.
    mTeamTemplateList.clear();
    for (int kind = 1; kind <= kKinds; ++kind) {
        for (int level = 1; level <= kTemplateLevels; ++level) {
            const int id = kind * 100 + level;
            platform::GameObject* root = platform::Resources::TryLoad(kTemplatePrefix + std::to_string(id));
            RobotTeam* team = root ? root->GetComponent<RobotTeam>() : nullptr;
            // A template with a differing id is still listed. Lookups compare mTeamID, so it is
            // found under the id it holds and not under the one in its resource name.
            if (team && team->mTeamID != id)
                platform::Log::Warning("RobotTeamManager: template {}{} holds team {}", kTemplatePrefix, id,
                                       team->mTeamID);
            if (team) mTeamTemplateList.emplace_back(team);
        }
    }
    for (int id : RequiredTeamIds())
        if (std::none_of(mTeamTemplateList.begin(), mTeamTemplateList.end(),
                         [id](const platform::Ref<RobotTeam>& t) { return t->mTeamID == id; }))
            platform::Log::Error("RobotTeamManager: no template {}{}; that team can never be created",
                                 kTemplatePrefix, id);
    return static_cast<int>(mTeamTemplateList.size());
}

RobotTeam* RobotTeamManager::FindTemplate(int team_id) {
    // Freeing unused assets between battles drops file-built templates; they reload on demand.
    if (std::any_of(mTeamTemplateList.begin(), mTeamTemplateList.end(),
                    [](const platform::Ref<RobotTeam>& t) { return !t; }))
        LoadTemplates();
    // The first match wins; the result is the shared template itself.
    for (const auto& ref : mTeamTemplateList)
        if (RobotTeam* t = ref.get(); t && t->mTeamID == team_id) return t;
    return nullptr;
}

RobotTeam* RobotTeamManager::GetRobotTeam(int team_id) {
    RobotTeam* source = FindTemplate(team_id);
    if (!source) {
        platform::Log::Warning("GetRobotTeam: no template of team {}", team_id);
        return nullptr;
    }
    // The copy becomes a child of the roster and is listed as a battle team at once, before it has
    // a slot. Callers should therefore make sure that they can place it.
    platform::GameObject* copy = platform::GameObject::Instantiate(source->gameObject(), &transform());
    RobotTeam* team = copy ? copy->GetComponent<RobotTeam>() : nullptr;
    if (!team) return nullptr;
    mTeamInBattleList.emplace_back(team);
    return team;
}

RobotTeam* RobotTeamManager::GetBlockTeam(int team_id) {
    // Hands out the template, not a copy, so it serves for checks and display and must not be
    // placed or destroyed.
    return FindTemplate(team_id);
}

RobotTeam* RobotTeamManager::GetARobotTeam() {
    return GetRobotTeam(GetUnlockRobotTeam_oc());
}

int RobotTeamManager::GetUnlockRobotTeam_oc() {
    std::vector<int> candidates;
    // Keeps level 1 ids only: 201 passes, 202 does not.
    for (int id : mUnlockTeam)
        if (id % 100 == 1) candidates.push_back(id);
    if (candidates.empty()) return kFirstKind;
    // Drawn while the candidates are complete, because it is returned only after the loop has
    // emptied them, that is when the enemy fields each candidate.
    const int fallback = PickUniform(candidates);
    int current = PickUniform(candidates);
    const std::vector<RobotTeam*> enemies = Live(mEnemyTeamInBattleList);
    // Each match removes one candidate and restarts the scan, so this ends after at most |candidates| scans.
    for (size_t i = 0; i < enemies.size();) {
        if (enemies[i]->mTeamID != current) {
            ++i;
            continue;
        }
        // The enemy already has this team, so it leaves the draw and the scan restarts with a new
        // pick. With 101, 201 and 301 unlocked and a 201 enemy, a drawn 201 is removed and the
        // next pick is 101 or 301.
        std::erase(candidates, current);
        if (candidates.empty()) return fallback;
        current = PickUniform(candidates);
        i = 0;
    }
    return current;
}

// Picks an id from what the enemy fields. An even draw prefers the enemy's level 1 teams unless
// _isEqual is set; otherwise, or if there are none, its level 2 teams are used. An enemy team that
// appears twice counts twice.
int RobotTeamManager::GetUnlickRobotTeam_ocUp(bool _isEqual) {
    const int r = platform::Random::Range(0, 100);
    const std::vector<RobotTeam*> enemies = Live(mEnemyTeamInBattleList);
    if (!_isEqual && r % 2 == 0) {
        std::vector<int> level_one;
        for (const RobotTeam* enemy : enemies)
            if (enemy->Level() == 1) level_one.push_back(enemy->mTeamID);
        if (!level_one.empty()) return PickUniform(level_one);
        platform::Random::Range(0, 100);  // the draw of the level-2 branch, kept for the same random stream
    }
    std::vector<int> level_two;
    for (const RobotTeam* enemy : enemies)
        if (enemy->Level() == 2) level_two.push_back(enemy->mTeamID);
    if (level_two.empty())
        for (int id : mUnlockTeam)
            if (id % 100 == 1) level_two.push_back(id + 1);
    // Nothing to raise either, so the answer is 102.
    if (level_two.empty()) return kFirstKind + 1;
    return PickUniform(level_two);
}

// A weighted draw: it adds up the weights until the sum reaches r. With weights 50, 30 and 20 and
// r = 60 the sums are 50 and 80, so the second entry is returned.
int RobotTeamManager::GetUnlockRobotTeam() {
    const ConfigManager* config = ConfigManager::mInstance;
    std::vector<int> weights;
    for (size_t i = 0; i < mUnlockTeam.size(); ++i) {
        // Weights belong to positions in mUnlockTeam, not to ids, so the order of that list
        // decides which weight a team gets. An entry beyond the table weighs 0.
        const bool known = config && i < config->mUnitGetPercent.size();
        if (!known)
            platform::Log::Error("GetUnlockRobotTeam: no draw weight for the unlocked kind {} (entry {})",
                                 mUnlockTeam[i], i);
        weights.push_back(known ? config->mUnitGetPercent[i] : 0);
    }
    int total = 0;
    for (int w : weights)
        total += w;
    const int r = platform::Random::Range(0, total + 1);
    platform::Log::Warning("GetUnlockRobotTeam: r = {} of {}", r, total);
    int sum = 0;
    for (size_t i = 0; i < mUnlockTeam.size(); ++i) {
        sum += weights[i];
        if (sum >= r) {
            platform::Log::Warning("GetUnlockRobotTeam: index {} team {}", i, mUnlockTeam[i]);
            return mUnlockTeam[i];
        }
    }
    // With an empty list the loop is never entered and kind 1 at level 1 is returned.
    return mUnlockTeam.empty() ? kFirstKind : mUnlockTeam.front();
}

void RobotTeamManager::ReadUnlockRobotTeam() {
    if (!AccountConfig::HasKey(AccountConfig::kUnLockTeam)) return;
    // Cleared only once a saved entry is known to exist; otherwise the current list stays.
    mUnlockTeam.clear();
    std::istringstream in(AccountConfig::GetString(AccountConfig::kUnLockTeam));
    std::string piece;
    while (std::getline(in, piece, ',')) {
        int id = 0;
        // Ids before the bad piece are kept. A trailing comma is harmless, because getline yields
        // no empty last piece.
        if (!AccountConfig::ParseInt(piece, id)) {
            platform::Log::Error("ReadUnlockRobotTeam: '{}' in {} is no team id; the rest is ignored", piece,
                                 AccountConfig::kUnLockTeam);
            return;
        }
        mUnlockTeam.push_back(id);
    }
}

void RobotTeamManager::UnLockRobotTeam(int team_id) {
    // A known id is not added again and keeps its position, which matters for the weights in
    // GetUnlockRobotTeam. The save is written either way.
    if (std::find(mUnlockTeam.begin(), mUnlockTeam.end(), team_id) == mUnlockTeam.end())
        mUnlockTeam.push_back(team_id);
    AccountConfig::SetValue(AccountConfig::kUnLockTeam, GetUnlockTeamString());
    AccountConfig::SaveAccount();
}

std::string RobotTeamManager::GetUnlockTeamString() const {
    return StringManager::JoinNumbers(mUnlockTeam);
}

bool RobotTeamManager::IsAllUnlock() const {
    // Goes by the number of entries alone and holds from the sixth one on.
    return mUnlockTeam.size() > 5;
}

std::vector<int> RobotTeamManager::UnlockTeamsForLevel(int level_won) {
    std::vector<int> unlocked;
    const ConfigManager* config = ConfigManager::mInstance;
    if (!config) return unlocked;
    for (size_t i = 0; i < config->mUnitUnLockLevel.size(); ++i) {
        // The table starts with kind 2, as kind 1 needs no unlocking: entry 0 stands for 201,
        // entry 2 for 401.
        const int id = 201 + 100 * static_cast<int>(i);
        // Each threshold is tested on its own, so levels that were passed over are caught up and
        // the table need not be sorted. With thresholds 3, 6 and 10, winning level 6 gives 201 and
        // 301 if both are new.
        if (level_won < config->mUnitUnLockLevel[i]) continue;
        if (std::find(mUnlockTeam.begin(), mUnlockTeam.end(), id) != mUnlockTeam.end()) continue;
        mUnlockTeam.push_back(id);
        unlocked.push_back(id);
    }
    // Writes the save only if something was added; the returned list holds just the new ids.
    if (!unlocked.empty()) {
        AccountConfig::SetValue(AccountConfig::kUnLockTeam, GetUnlockTeamString());
        AccountConfig::SaveAccount();
    }
    return unlocked;
}

void RobotTeamManager::EnemyTeamRegist(RobotTeam& team) {
    // Cleaning up on each registration keeps destroyed enemies from piling up in the list.
    DropDestroyed(mEnemyTeamInBattleList);
    mEnemyTeamInBattleList.emplace_back(&team);
}

void RobotTeamManager::ClearNullTeamInBattle() {
    DropDestroyed(mTeamInBattleList);
}

void RobotTeamManager::StartBattle(ArrowResult arrow_result) {
    const ConfigManager* config = ConfigManager::mInstance;
    const int n = static_cast<int>(arrow_result);
    // The enum value serves as an index into the factor table; a value outside it, or a missing
    // config, gives the neutral factor 1.
    const bool listed = config && n >= 0 && n < static_cast<int>(config->mUnitPowerFactor.size());
    const float factor = listed ? config->mUnitPowerFactor[n] : 1.0f;
    // A team's start may register or drop teams; walk what was there at the launch.
    for (RobotTeam* team : Live(mTeamInBattleList)) {
        // The rate and the arrow result are set before StartBattle, so that they are in place when
        // the team starts.
        team->mPowerUpRate = factor;
        team->mArrowResult = arrow_result;
        team->StartBattle();
    }
    for (RobotTeam* team : Live(mEnemyTeamInBattleList)) {
        team->mForceFator = config ? config->mUnitSpeed : 1.0f;
        team->StartBattle();
    }
}

void RobotTeamManager::BossRegist(BossBase& boss) {
    // Bosses are compared by handle, so registering the same one again changes nothing.
    const platform::Handle handle = boss.handle();
    if (std::none_of(mBossList.begin(), mBossList.end(),
                     [handle](const platform::Ref<BossBase>& b) { return b.handle() == handle; }))
        mBossList.emplace_back(&boss);
}

void RobotTeamManager::ReleaseBattle() {
    // Bosses are only forgotten here, not destroyed as the teams are.
    mBossList.clear();
    for (auto* list : {&mTeamInBattleList, &mEnemyTeamInBattleList}) {
        for (auto& ref : *list) {
            if (RobotTeam* team = ref.get()) {
                // The team gets to clean up while its object still exists; the destruction is
                // requested afterwards. The grid's slots refer to these teams too and are cleared
                // by RobotGridManager::ReleaseBattle.
                team->ReleaseBattle();
                platform::Object::Destroy(&team->gameObject());
            }
            ref.Reset();
        }
        list->clear();
    }
}

int RobotTeamManager::GetTeamNumber() const {
    // Sums the unit lists without filtering by life, in contrast to LivingTeamUnits, which asks
    // each team for its living count.
    return UnitCount(mTeamInBattleList);
}

int RobotTeamManager::GetEnemyNumber() const {
    return UnitCount(mEnemyTeamInBattleList);
}

int RobotTeamManager::LivingTeamUnits() const {
    return LivingUnits(mTeamInBattleList);
}

int RobotTeamManager::LivingEnemyUnits() const {
    return LivingUnits(mEnemyTeamInBattleList);
}

void RobotTeamManager::ShowBlockTeamCheer() {
    for (RobotTeam* team : Live(mEnemyTeamInBattleList)) {
        for (RobotBase* unit : team->Units()) {
            platform::Animator* animator = unit->mMeshAnimator.get();
            // A dead unit, or one without an animator, is skipped completely and so also keeps its
            // target and battle flag.
            if (!animator || unit->mIsDead) continue;
            unit->mAttackTarget.Reset();
            unit->mIsWin = true;
            animator->SetSpeed(1.0f);
            animator->SetBool("cheer2", true);
            unit->IsBattle = false;
        }
    }
}

bool RobotTeamManager::OwnsTeam(int team_id) const {
    return std::any_of(mTeamInBattleList.begin(), mTeamInBattleList.end(),
                       [team_id](const platform::Ref<RobotTeam>& t) { return t && t->mTeamID == team_id; });
}

// Counts how many of the following ids the player owns without a gap, at most 5. For 101 with 102,
// 103 and 105 owned the result is 2, because 104 is missing.
int RobotTeamManager::ChainLength(int team_id) const {
    int n = 0;
    while (n < 5 && OwnsTeam(team_id + n + 1))
        ++n;
    return n;
}

std::optional<TeamTradeOffer> RobotTeamManager::OfficeReplacement(bool mIstrue) {
    if (!mIstrue) return std::nullopt;
    // Drawn before the candidates are known, so it uses up a random number even when no offer
    // results.
    const int r = platform::Random::Range(0, 100);
    std::vector<RobotTeam*> candidates;
    for (RobotTeam* team : Live(mTeamInBattleList))
        if (team->Level() == 1) candidates.push_back(team);
    // Equal teams could be merged instead: each pair leaves the candidates together.
    for (size_t i = 0; i < candidates.size();) {
        // Looks only behind position i, since earlier candidates are already known to have no
        // twin. Of 101, 101 and 201 only 201 remains, and of three equal teams one is left.
        auto twin = std::find_if(candidates.begin() + static_cast<std::ptrdiff_t>(i) + 1, candidates.end(),
                                 [&](const RobotTeam* t) { return t->mTeamID == candidates[i]->mTeamID; });
        if (twin == candidates.end()) {
            ++i;
            continue;
        }
        // The twin lies behind i, so it is erased first; the other way round its position would
        // have shifted. The index then stays, because the next candidate has moved into its place.
        candidates.erase(twin);
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (candidates.empty()) return std::nullopt;

    size_t best = 0;
    size_t worst = 0;
    // Both start values lie outside the possible range of 0 to 5, so the first candidate sets best
    // and worst.
    int best_chain = -1;
    int worst_chain = 6;
    for (size_t i = 0; i < candidates.size(); ++i) {
        const int chain = ChainLength(candidates[i]->mTeamID);
        if (chain > best_chain) {
            best_chain = chain;
            best = i;
        }
        // The equal sign lets the last of several equally short chains win, while the longest
        // chain keeps its first holder.
        if (chain <= worst_chain) {
            worst_chain = chain;
            worst = i;
        }
    }

    TeamTradeOffer offer;
    // The team to give up is the one with the fewest follow-up levels on the board. The offer only
    // describes the trade; no team is removed or created here.
    offer.mTeam = candidates[worst];
    if (r % 2 == 0) {
        offer.mKind = TeamTradeOffer::Kind::Gold;
        const int price = ConfigManager::mInstance ? ConfigManager::mInstance->GetBuyCardMoneyPrice(0) : 0;
        // Half the price, cut to a whole number: 25 gives 12. Without a config the offer is 0
        // gold.
        offer.mGoldNumber = static_cast<int>(price * 0.5);
    } else {
        offer.mKind = TeamTradeOffer::Kind::Team;
        const int u = GetUnlickRobotTeam_ocUp(false);
        offer.mOfferedTeamID = best == 0 ? u + 1 : candidates[best]->mTeamID;
        offer.mOfferedTemplate = GetBlockTeam(offer.mOfferedTeamID);
    }
    if (mShowTradeOffer) mShowTradeOffer(offer);
    // Cleared only when an offer was really made; the early returns above leave the flag as it
    // was.
    mIsTeamRemplacement = false;
    return offer;
}

}  // namespace Vantor
