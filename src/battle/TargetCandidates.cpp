#include "battle/TargetCandidates.h"

#include "battle/RobotBase.h"
#include "battle/RobotTeam.h"

#include <cstdint>

namespace Vantor {
namespace {

/// A team of one (a giant, a boss, the bonus target) is recounted at every query: one read, as cheap as the
/// bookkeeping. Larger teams follow `NoteDeath`, which every death calls: recounting the many teams of two or
/// three units at every query walked most of the enemy side's units for each search.
constexpr size_t kRecountBelow = 2;

}  // namespace

struct TargetCandidates::Index {
    platform::Handle team;
    std::vector<platform::Ref<RobotBase>> units;
    /// 1 while units[i] is counted in `living`.
    std::vector<uint8_t> counted;
    /// The team's list size when the snapshot was taken; another size means the list changed.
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

    /// Unit i if it lives; a unit found dead stops being counted.
    RobotBase* Live(size_t i) {
        RobotBase* robot = units[i].get();
        if (robot && robot->IsLiving()) return robot;
        Forget(i);
        return nullptr;
    }

    void Forget(size_t i) {
        if (!counted[i]) return;
        counted[i] = 0;
        --living;
    }

    size_t Find(platform::Handle unit) const {
        for (size_t i = 0; i < units.size(); ++i)
            if (units[i].handle() == unit) return i;
        return units.size();
    }

    void AdvanceCursors() {
        while (firstLiving < units.size() && !Live(firstLiving))
            ++firstLiving;
        if (firstFree < firstLiving) firstFree = firstLiving;
        while (firstFree < units.size()) {
            const RobotBase* robot = Live(firstFree);
            if (robot && !robot->mIsAttacked) break;
            ++firstFree;
        }
    }

    /// The first living unit from `from` on that is not `left_out`, and whether it qualifies by `test`.
    template <class Test>
    RobotBase* FirstFrom(size_t from, const RobotBase* left_out, Test test) {
        for (size_t i = from; i < units.size(); ++i)
            if (RobotBase* robot = Live(i); robot && robot != left_out && test(*robot)) return robot;
        return nullptr;
    }
};

std::vector<std::unique_ptr<TargetCandidates::Index>>& TargetCandidates::Indexes() {
    static std::vector<std::unique_ptr<Index>> indexes;
    return indexes;
}

TargetCandidates::TargetCandidates(const std::vector<platform::Ref<RobotTeam>>& teams,
                                   const RobotBase* left_out)
    : mTeams(teams), mLeftOut(left_out) {}

TargetCandidates::Index* TargetCandidates::Eligible(const platform::Ref<RobotTeam>& ref) {
    const RobotTeam* team = ref.get();
    if (!team || team->mIsAllDead) return nullptr;
    const platform::Handle handle = team->handle();
    auto& indexes = Indexes();
    if (handle.index >= indexes.size()) indexes.resize(handle.index + 1);
    std::unique_ptr<Index>& slot = indexes[handle.index];
    if (!slot) slot = std::make_unique<Index>();
    Index& index = *slot;
    if (!(index.team == handle) || index.listSize != team->mRobotList.size())
        index.Build(*team);
    else if (index.units.size() < kRecountBelow)
        index.Recount();
    index.AdvanceCursors();
    return &index;
}

int TargetCandidates::CountIn(const Index& index) const {
    int count = index.living;
    // A unit stands in its own team's list; one without a team is looked for everywhere.
    const platform::Handle home = mLeftOut ? mLeftOut->mRobotTeam.handle() : platform::Handle{};
    if (mLeftOut && (home == index.team || home == platform::Handle{}) && mLeftOut->IsLiving()) {
        const size_t i = index.Find(mLeftOut->handle());
        if (i < index.units.size() && index.counted[i]) --count;
    }
    return count;
}

TargetCandidates::Front TargetCandidates::Scan(int enough) const {
    Front front;
    for (const auto& team : mTeams) {
        Index* index = Eligible(team);
        if (!index) continue;
        const int here = CountIn(*index);
        if (here == 0) continue;
        if (!front.first)
            front.first =
                index->FirstFrom(index->firstLiving, mLeftOut, [](const RobotBase&) { return true; });
        if (!front.firstUnattacked)
            front.firstUnattacked = index->FirstFrom(index->firstFree, mLeftOut,
                                                     [](const RobotBase& u) { return !u.mIsAttacked; });
        front.seen += here;
        if (front.seen > enough && front.firstUnattacked) break;
    }
    return front;
}

int TargetCandidates::Count() const {
    int count = 0;
    for (const auto& team : mTeams)
        if (const Index* index = Eligible(team)) count += CountIn(*index);
    return count;
}

RobotBase* TargetCandidates::First() const {
    for (const auto& team : mTeams)
        if (Index* index = Eligible(team))
            if (RobotBase* robot =
                    index->FirstFrom(index->firstLiving, mLeftOut, [](const RobotBase&) { return true; }))
                return robot;
    return nullptr;
}

RobotBase* TargetCandidates::At(int position) const {
    if (position < 0) return nullptr;
    for (const auto& team : mTeams) {
        Index* index = Eligible(team);
        if (!index) continue;
        const int here = CountIn(*index);
        if (position >= here) {
            position -= here;
            continue;
        }
        return index->FirstFrom(index->firstLiving, mLeftOut,
                                [&position](const RobotBase&) { return position-- == 0; });
    }
    return nullptr;
}

void TargetCandidates::NoteDeath(const RobotBase& unit) {
    const platform::Handle team = unit.mRobotTeam.handle();
    auto& indexes = Indexes();
    if (team.index >= indexes.size() || !indexes[team.index] || !(indexes[team.index]->team == team)) return;
    Index& index = *indexes[team.index];
    const size_t i = index.Find(unit.handle());
    if (i < index.units.size()) index.Forget(i);
}

void TargetCandidates::Clear() {
    Indexes().clear();
}

}  // namespace Vantor
