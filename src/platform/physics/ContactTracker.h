#pragma once

#include "platform/kernel/Ref.h"
#include "platform/kernel/Vector3.h"

#include <cstdint>
#include <vector>

namespace platform {

class Collider;
class GameObject;

/// Finds which collider pairs began and stopped touching between two physics steps and tells both sides
/// (OnCollisionEnter/Exit, OnTriggerEnter/Exit). The world feeds it the touching pairs of each step; the
/// diff runs on sorted collider ids, so the order of callbacks depends only on the order objects were made.
class ContactTracker {
public:
    /// Starts collecting the pairs touching after this step.
    void Begin();
    /// One touching pair. `normal_on_b` points from `b` towards `a`; `point` is in world space.
    void Add(Collider& a, Collider& b, bool trigger, const Vector3& point, const Vector3& normal_on_b);
    /// Whether the pair touched after the previous step (used to keep resting contacts from flickering).
    bool WasTouching(uint64_t collider_a, uint64_t collider_b) const;
    /// Diffs with the previous step and delivers exits, then enters. Callbacks may change the world.
    void Finish();
    /// The collider left the world: its pairs end without an exit.
    void Forget(uint64_t collider_id);
    void Clear();

    /// Pairs touching after the last step (tests and diagnostics).
    int touchingCount() const { return static_cast<int>(mPrevious.size()); }

private:
    struct Pair {
        uint64_t a = 0;
        uint64_t b = 0;
        bool trigger = false;
        Ref<Collider> colliderA;
        Ref<Collider> colliderB;
        Vector3 point;
        Vector3 normal;  // from b towards a
        bool operator<(const Pair& o) const {
            if (a != o.a) return a < o.a;
            if (b != o.b) return b < o.b;
            return trigger < o.trigger;
        }
        bool SameKey(const Pair& o) const { return a == o.a && b == o.b && trigger == o.trigger; }
    };
    void DropForgotten();
    void Deliver(const Pair& pair, bool enter);

    std::vector<Pair> mPrevious;  // sorted
    std::vector<Pair> mCurrent;
    std::vector<Pair> mEnters;
    std::vector<Pair> mExits;
    std::vector<uint64_t> mForgotten;
};

}  // namespace platform
