#include "battle/TargetCandidates.h"

#include "battle/RobotBase.h"
#include "battle/RobotTeam.h"

#include <algorithm>

namespace Vantor {
namespace {

/// Teams this small are recounted at every query: cheaper than trusting bookkeeping (bosses die their own
/// way) and exact whatever happened to their units.
constexpr size_t kRecountBelow = 5;

uint64_t Key(platform::Handle handle) {
    return (uint64_t(handle.generation) << 32) | handle.index;
}

}  // namespace

struct TargetCandidates::Index {
    platform::Handle team;
    std::vector<platform::Ref<RobotBase>> units;
    /// 1 while units[i] is counted in `living`.
    std::vector<uint8_t> counted;
    /// The team's list size when the snapshot was taken; a different size means the list changed.
    size_t listSize = 0;
    int living = 0;
    /// Every unit before it is dead or gone.
    size_t firstLiving = 0;
    /// Every unit before it is dead, gone or already chosen by some searcher.
    size_t firstFree = 0;

    void Build(const RobotTeam& owner) {
        team = owner.handle();
        units = owner.mRobotList;
        listSize = units.size();
        counted.assign(units.size(), 0);
        living = 0;
        firstLiving = firstFree = 0;
        Recount();
    }

    void Recount() {
        living = 0;
        for (size_t i = 0; i < units.size(); ++i) {
            const RobotBase* robot = units[i].get();
            counted[i] = robot && robot->IsLiving();
            living += counted[i];
        }
    }

    /// Whether unit i lives; a unit seen dead stops being counted.
    bool Live(size_t i) {
        const RobotBase* robot = units[i].get();
        if (robot && robot->IsLiving()) return true;
        Forget(i);
        return false;
    }

    void Forget(size_t i) {
        if (!counted[i]) return;
        counted[i] = 0;
        --living;
    }

    size_t Find(const RobotBase& robot) const {
        const platform::Handle handle = robot.handle();
        for (size_t i = 0; i < units.size(); ++i)
            if (units[i].handle() == handle) return i;
        return units.size();
    }

    void AdvanceCursors() {
        while (firstLiving < units.size() && !Live(firstLiving))
            ++firstLiving;
        if (firstFree < firstLiving) firstFree = firstLiving;
        while (firstFree < units.size() && (!Live(firstFree) || units[firstFree]->mIsAttacked))
            ++firstFree;
    }
};

std::unordered_map<uint64_t, TargetCandidates::Index>& TargetCandidates::Indexes() {
    static std::unordered_map<uint64_t, Index> indexes;
    return indexes;
}

void TargetCandidates::SweepDestroyedTeams() {
    // Indexes of destroyed teams are dropped whenever the table has doubled since the last sweep.
    static size_t sweep_at = 64;
    auto& indexes = Indexes();
    if (indexes.size() < sweep_at) return;
    std::erase_if(indexes, [](const auto& entry) { return !platform::Object::Resolve(entry.second.team); });
    sweep_at = std::max<size_t>(64, indexes.size() * 2);
}

TargetCandidates::TargetCandidates(const std::vector<platform::Ref<RobotTeam>>& teams, const RobotBase* left_out)
    : mTeams(teams), mLeftOut(left_out) {}

TargetCandidates::Index* TargetCandidates::Eligible(const platform::Ref<RobotTeam>& ref) {
    const RobotTeam* team = ref.get();
    if (!team || team->mIsAllDead) return nullptr;
    auto& indexes = Indexes();
    auto found = indexes.find(Key(team->handle()));
    if (found == indexes.end()) {
        SweepDestroyedTeams();
        found = indexes.emplace(Key(team->handle()), Index{}).first;
        found->second.Build(*team);
    } else if (found->second.listSize != team->mRobotList.size()) {
        found->second.Build(*team);
    } else if (found->second.units.size() < kRecountBelow) {
        found->second.Recount();
    }
    Index* index = &found->second;
    index->AdvanceCursors();
    return index;
}

bool TargetCandidates::LeavesOutOf(const Index& index) const {
    if (!mLeftOut || !mLeftOut->IsLiving()) return false;
    const size_t i = index.Find(*mLeftOut);
    return i < index.units.size() && index.counted[i];
}

int TargetCandidates::Count() const {
    int count = 0;
    for (const auto& team : mTeams)
        if (Index* index = Eligible(team)) count += index->living - (LeavesOutOf(*index) ? 1 : 0);
    return count;
}

RobotBase* TargetCandidates::First() const {
    for (const auto& team : mTeams) {
        Index* index = Eligible(team);
        if (!index) continue;
        for (size_t i = index->firstLiving; i < index->units.size(); ++i)
            if (index->Live(i) && index->units[i].get() != mLeftOut) return index->units[i].get();
    }
    return nullptr;
}

RobotBase* TargetCandidates::FirstUnattacked() const {
    for (const auto& team : mTeams) {
        Index* index = Eligible(team);
        if (!index) continue;
        for (size_t i = index->firstFree; i < index->units.size(); ++i) {
            RobotBase* robot = index->units[i].get();
            if (index->Live(i) && !robot->mIsAttacked && robot != mLeftOut) return robot;
        }
    }
    return nullptr;
}

RobotBase* TargetCandidates::At(int position) const {
    if (position < 0) return nullptr;
    for (const auto& team : mTeams) {
        Index* index = Eligible(team);
        if (!index) continue;
        const int here = index->living - (LeavesOutOf(*index) ? 1 : 0);
        if (position >= here) {
            position -= here;
            continue;
        }
        for (size_t i = index->firstLiving; i < index->units.size(); ++i) {
            if (!index->Live(i) || index->units[i].get() == mLeftOut) continue;
            if (position-- == 0) return index->units[i].get();
        }
        return nullptr;
    }
    return nullptr;
}

void TargetCandidates::NoteDeath(const RobotBase& unit) {
    const RobotTeam* team = unit.mRobotTeam.get();
    if (!team) return;
    auto& indexes = Indexes();
    const auto found = indexes.find(Key(team->handle()));
    if (found == indexes.end()) return;
    Index& index = found->second;
    const size_t i = index.Find(unit);
    if (i < index.units.size()) index.Forget(i);
}

void TargetCandidates::Clear() {
    Indexes().clear();
}

}  // namespace Vantor
