#pragma once

#include "platform/kernel/Ref.h"
#include "platform/kernel/Vector3.h"

#include <cstdint>
#include <vector>

namespace platform {

class Collider;
class GameObject;

/// Finds which collider pairs began and stopped touching between two physics steps and tells both sides
/// (OnCollisionEnter/Exit, OnTriggerEnter/Exit). The world feeds it the touching pairs of each step. Pairs
/// are kept sorted by collider ids, so the order of callbacks depends only on the order objects were made;
/// a step finds each pair among the last step's (most often by where its source found it last), so only
/// the pairs that began or ended are sorted.
class ContactTracker {
public:
    /// One side of a pair: the collider's instance id and the collider.
    struct Side {
        uint64_t id = 0;
        Ref<Collider> collider;
    };

    /// Starts collecting the pairs touching after this step.
    void Begin();
    /// One touching pair. `normal_on_b` points from `b` towards `a`; `point` is in world space. A pair
    /// that is `only_staying` counts only if the two touched after the previous step (as a collision or a
    /// trigger): so resting contacts, which hover around zero distance, do not flicker. `source` is a
    /// small index that tends to report the same pair step after step (the world passes its contact
    /// manifold's), which finds the pair without a search; -1 for none.
    void Add(const Side& a, const Side& b, bool trigger, const Vector3& point, const Vector3& normal_on_b,
             bool only_staying = false, int source = -1);
    /// Diffs with the previous step and delivers exits, then enters. Callbacks may change the world.
    void Finish();
    /// The collider left the world: its pairs end without an exit.
    void Forget(uint64_t collider_id);
    void Clear();

    /// Pairs touching after the last step (tests and diagnostics).
    int touchingCount() const { return static_cast<int>(mTouching.size()); }

private:
    struct Pair {
        uint64_t a = 0;
        uint64_t b = 0;
        Ref<Collider> colliderA;
        Ref<Collider> colliderB;
        Vector3 point;
        Vector3 normal;     // from b towards a
        uint32_t seen = 0;  // the step that last reported it
        int source = -1;    // the source that last reported it
        bool trigger = false;
        bool operator<(const Pair& o) const {
            if (a != o.a) return a < o.a;
            if (b != o.b) return b < o.b;
            return trigger < o.trigger;
        }
        bool SameKey(const Pair& o) const { return a == o.a && b == o.b && trigger == o.trigger; }
    };
    void DropForgotten();
    /// mTouching was reordered: each source's pair is found where it is now.
    void IndexSources();
    void Stay(Pair& pair, const Pair& now) const;
    void Deliver(const Pair& pair, bool enter);

    std::vector<Pair> mTouching;  // sorted; after Finish, the pairs touching after the last step
    // By source: the index in mTouching of the pair it reported last, if still there (checked by key).
    std::vector<int> mBySource;
    std::vector<Pair> mEnters;
    std::vector<Pair> mExits;
    std::vector<Pair> mMerged;
    std::vector<uint64_t> mForgotten;
    uint32_t mStep = 0;
};

}  // namespace platform
