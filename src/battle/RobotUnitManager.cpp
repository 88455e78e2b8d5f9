/*
 * Keeps a catalogue of unit templates and a list of unlocked ids, and clones a template on
 * request. The unlocked list is loaded from and saved to the account as comma-separated text.
 * Lookups by id, by type and level, or by random draw end in `Make` when a template matches; it
 * parents the copy to this object and records it in `mBattleUnit`.
 */
#include "battle/RobotUnitManager.h"

#include "battle/RobotUnit.h"
#include "core/AccountConfig.h"
#include "platform/kernel/GameObject.h"
#include "platform/kernel/Log.h"
#include "platform/kernel/Random.h"

#include <algorithm>
#include <sstream>

namespace Vantor {

RobotUnitManager* RobotUnitManager::mInstance = nullptr;

void RobotUnitManager::Awake() {
    if (mInstance && mInstance != this)
        platform::Log::Warning("RobotUnitManager: a second catalogue on '{}' replaces the one in use",
                               gameObject().name());
    mInstance = this;
}

void RobotUnitManager::OnDestroy() {
    // After a second catalogue has taken over, destroying the first must leave `mInstance` alone.
    if (mInstance == this) mInstance = nullptr;
}

void RobotUnitManager::ReadUnlockRobotUnit() {
    // A missing key leaves the current list as it is; a present one replaces it, duplicates
    // included.
    if (!AccountConfig::HasKey(AccountConfig::kUnLockUnit)) return;
    std::vector<int> ids;
    std::stringstream text(AccountConfig::GetString(AccountConfig::kUnLockUnit));
    for (std::string piece; std::getline(text, piece, ',');) {
        int id = 0;
        if (AccountConfig::ParseInt(piece, id))
            ids.push_back(id);
        else
            platform::Log::Error("ReadUnlockRobotUnit: '{}' in {} is no unit id; it is left out", piece,
                                 AccountConfig::kUnLockUnit);
    }
    mUnlockUnit = std::move(ids);
}

std::string RobotUnitManager::GetUnlockUnitString() const {
    std::string text;
    // The comma goes before each id but the first: 101 and 203 give "101,203", which
    // `ReadUnlockRobotUnit` splits back.
    for (size_t i = 0; i < mUnlockUnit.size(); ++i)
        text += (i ? "," : "") + std::to_string(mUnlockUnit[i]);
    return text;
}

void RobotUnitManager::UnLockRobotUnit(int robot_id) {
    if (std::find(mUnlockUnit.begin(), mUnlockUnit.end(), robot_id) == mUnlockUnit.end())
        mUnlockUnit.push_back(robot_id);
    // Writes the whole list in memory, so unless `ReadUnlockRobotUnit` ran first, stored ids
    // missing from it are lost.
    AccountConfig::SetValue(AccountConfig::kUnLockUnit, GetUnlockUnitString());
    AccountConfig::SaveAccount();
}

RobotUnit* RobotUnitManager::Make(const RobotUnit* unit_template) {
    if (!unit_template) return nullptr;
    platform::GameObject* copy = platform::GameObject::Instantiate(unit_template->gameObject(), &transform());
    RobotUnit* unit = copy->GetComponent<RobotUnit>();
    mBattleUnit.emplace_back(unit);
    return unit;
}

RobotUnit* RobotUnitManager::GetARobotUnit() {
    if (mUnlockUnit.empty()) return nullptr;
    const int drawn = mUnlockUnit[platform::Random::Range(0, static_cast<int>(mUnlockUnit.size()))];
    // Can still be null: an unlocked id also needs a template in `mUnitDBList`.
    return GetRobotUnit(drawn);
}

RobotUnit* RobotUnitManager::GetRobotUnit(int robot_id) {
    for (const auto& ref : mUnitDBList)
        if (const RobotUnit* unit = ref.get(); unit && unit->mUnitID == robot_id) return Make(unit);
    return nullptr;
}

RobotUnit* RobotUnitManager::GetRobotUnit(RobotUnitType unit_type, int level) {
    for (const auto& ref : mUnitDBList)
        if (const RobotUnit* unit = ref.get();
            unit && unit->mRobotUnitType == unit_type && unit->mLevel == level)
            return Make(unit);
    return nullptr;
}

}  // namespace Vantor
