#pragma once

// Internal to the physics module: included only by its sources.

#include <BulletCollision/BroadphaseCollision/btAxisSweep3.h>

#include <cstdint>
#include <vector>

namespace platform {

/// Bullet's 32-bit sweep and prune, whose proxies leave in batches. Bullet takes a leaving proxy's end
/// points out of the three sorted axes by moving each to the end, past every other end point: the hundreds
/// of team blocks that leave as a battle starts, or the units a blast kills, paid that one by one. Here a
/// leaving proxy's pairs and ray-tree entry go at once, as in Bullet; its end points wait until an
/// operation would pass or reuse them (a proxy that joins, one that moves across one of them, a step) and
/// then all waiting ones go in one pass per axis. A move that passes none of them sorts past exactly the
/// end points it would have passed without them. The axes, the free handles and every pair come out as
/// Bullet's one-by-one removal leaves them.
class SweepBroadphase final : public bt32BitAxisSweep3 {
public:
    SweepBroadphase(const btVector3& world_min, const btVector3& world_max, unsigned max_handles,
                    btOverlappingPairCache* pairs);

    btBroadphaseProxy* createProxy(const btVector3& aabb_min, const btVector3& aabb_max, int shape_type,
                                   void* user, int group, int mask, btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabb_min, const btVector3& aabb_max,
                 btDispatcher* dispatcher) override;
    void rayTest(const btVector3& from, const btVector3& to, btBroadphaseRayCallback& callback,
                 const btVector3& aabb_min, const btVector3& aabb_max) override;
    void aabbTest(const btVector3& aabb_min, const btVector3& aabb_max,
                  btBroadphaseAabbCallback& callback) override;
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    void resetPool(btDispatcher* dispatcher) override;

    /// Takes the waiting end points out of the axes.
    void Settle();
    /// Proxies that left but whose end points are still in the axes.
    size_t waitingCount() const { return mLeaving.size(); }

private:
    /// Whether setting these bounds moves one of the handle's end points across or onto a waiting one.
    bool Crosses(const Handle& handle, const btVector3& aabb_min, const btVector3& aabb_max) const;
    bool Waits(int axis, unsigned from, unsigned to) const;

    std::vector<unsigned> mLeaving;     // handles, in the order they left
    std::vector<uint8_t> mIsLeaving;    // by handle
    std::vector<unsigned> mWaiting[3];  // the waiting end points' places on each axis, sorted
};

}  // namespace platform
