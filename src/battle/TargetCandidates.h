#pragma once

#include "platform/kernel/Ref.h"

#include <memory>
#include <vector>

namespace Vantor {

class RobotBase;
class RobotTeam;

/// The target searches' candidate list, without building it: the living units of every listed team whose
/// `mIsAllDead` is clear, in team order and then unit order, optionally leaving out one unit (the searcher's
/// current target).
///
/// Listing every enemy for every search made big battles quadratic. Each team keeps a small index instead
/// (a snapshot of its units, its living count, a cursor at its first living unit and one at its first living
/// unit nobody has chosen yet), so a query costs about one step per listed team, and the usual one stops at
/// the first teams. The cursors only move forwards because death and `mIsAttacked` are never undone within a
/// battle; the living count follows `NoteDeath`, which every death calls (a team of one, such as a boss's,
/// is simply recounted). A team whose unit list changed is indexed again.
class TargetCandidates {
public:
    /// What the front of the list holds: enough for the spreading rule without counting everything.
    struct Front {
        RobotBase* first = nullptr;
        /// The first candidate whose `mIsAttacked` is clear; nullptr when there is none.
        RobotBase* firstUnattacked = nullptr;
        /// Candidates seen; the exact count unless the scan stopped early.
        int seen = 0;
    };

    TargetCandidates(const std::vector<platform::Ref<RobotTeam>>& teams, const RobotBase* left_out);

    /// Scans until more than `enough` candidates were seen and an unattacked one was found, or to the end.
    Front Scan(int enough) const;
    /// Number of candidates.
    int Count() const;
    /// The first candidate, nullptr when there is none.
    RobotBase* First() const;
    /// Candidate `index` (from 0) in list order, nullptr when out of range.
    RobotBase* At(int index) const;

    /// A unit died (or is about to be destroyed alive): its team's living count drops.
    static void NoteDeath(const RobotBase& unit);
    /// Forgets every index (tests and benchmarks that start over).
    static void Clear();

private:
    struct Index;
    /// Indexes by the team's handle slot; an entry whose generation differs belongs to a destroyed team.
    static std::vector<std::unique_ptr<Index>>& Indexes();
    /// The index of `team`, brought up to date; nullptr for a missing or wiped-out team.
    static Index* Eligible(const platform::Ref<RobotTeam>& team);
    /// Candidates of one team: its living units less the left-out one.
    int CountIn(const Index& index) const;

    const std::vector<platform::Ref<RobotTeam>>& mTeams;
    const RobotBase* mLeftOut;
};

}  // namespace Vantor
