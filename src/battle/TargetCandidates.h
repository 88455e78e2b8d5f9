#pragma once

#include "platform/kernel/Ref.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace Vantor {

class RobotBase;
class RobotTeam;

/// The target searches' candidate list, without building it: the living units of every listed team whose
/// `mIsAllDead` is clear, in team order and then unit order, optionally leaving out one unit (the searcher's
/// current target).
///
/// A search would otherwise walk every enemy unit, and thousands of units searching in one battle made that
/// quadratic. Each team keeps a small index instead (a snapshot of its units, its living count, a cursor at
/// its first living unit and one at its first living unit nobody has chosen yet), so a query costs about one
/// step per listed team. The cursors only move forwards because death and `mIsAttacked` are never undone
/// within a battle; the living count follows `NoteDeath`, which every death calls. A team whose unit list
/// changed is indexed again, and teams of a few units are simply recounted.
class TargetCandidates {
public:
    TargetCandidates(const std::vector<platform::Ref<RobotTeam>>& teams, const RobotBase* left_out);

    /// Number of candidates.
    int Count() const;
    /// The first candidate, nullptr when there is none.
    RobotBase* First() const;
    /// The first candidate whose `mIsAttacked` is clear, nullptr when every one is taken.
    RobotBase* FirstUnattacked() const;
    /// Candidate `index` (from 0) in list order, nullptr when out of range.
    RobotBase* At(int index) const;

    /// A unit of `team` died (or is about to be destroyed while alive): its team's living count drops.
    static void NoteDeath(const RobotBase& unit);
    /// Forgets every index (tests and a fresh engine).
    static void Clear();

private:
    struct Index;
    static std::unordered_map<uint64_t, Index>& Indexes();
    static void SweepDestroyedTeams();
    /// The index of `team`, brought up to date; nullptr for a missing or wiped-out team.
    static Index* Eligible(const platform::Ref<RobotTeam>& team);
    /// Whether `mLeftOut` stands among `index`'s units as a living one.
    bool LeavesOutOf(const Index& index) const;

    const std::vector<platform::Ref<RobotTeam>>& mTeams;
    const RobotBase* mLeftOut;
};

}  // namespace Vantor
