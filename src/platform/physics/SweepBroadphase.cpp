#include "platform/physics/SweepBroadphase.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

#include <algorithm>

namespace platform {

SweepBroadphase::SweepBroadphase(const btVector3& world_min, const btVector3& world_max, unsigned max_handles,
                                 btOverlappingPairCache* pairs)
    : bt32BitAxisSweep3(world_min, world_max, max_handles, pairs, false), mIsLeaving(m_maxHandles, 0) {}

btBroadphaseProxy* SweepBroadphase::createProxy(const btVector3& aabb_min, const btVector3& aabb_max,
                                                int shape_type, void* user, int group, int mask,
                                                btDispatcher* dispatcher) {
    Settle();  // the new proxy takes the handle and the axis places Bullet's removal would have freed
    return bt32BitAxisSweep3::createProxy(aabb_min, aabb_max, shape_type, user, group, mask, dispatcher);
}

void SweepBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    auto* handle = static_cast<Handle*>(proxy);
    // What Bullet's removal does before it moves the end points, in its order.
    if (m_raycastAccelerator) m_raycastAccelerator->destroyProxy(handle->m_dbvtProxy, dispatcher);
    if (!m_pairCache->hasDeferredRemoval())
        m_pairCache->removeOverlappingPairsContainingProxy(handle, dispatcher);
    const auto index = static_cast<unsigned>(handle->m_uniqueId);
    mIsLeaving[index] = 1;
    mLeaving.push_back(index);
    for (int axis = 0; axis < 3; ++axis)
        for (unsigned edge : {handle->m_minEdges[axis], handle->m_maxEdges[axis]}) {
            std::vector<unsigned>& waiting = mWaiting[axis];
            const unsigned pos = m_pEdges[axis][edge].m_pos;
            waiting.insert(std::upper_bound(waiting.begin(), waiting.end(), pos), pos);
        }
}

bool SweepBroadphase::Waits(int axis, unsigned from, unsigned to) const {
    if (from == to) return false;
    const std::vector<unsigned>& waiting = mWaiting[axis];
    // Ties count too (an end point passes others at its own place; a minimum and a maximum never share one).
    const auto first = std::lower_bound(waiting.begin(), waiting.end(), std::min(from, to));
    return first != waiting.end() && *first <= std::max(from, to);
}

bool SweepBroadphase::Crosses(const Handle& handle, const btVector3& aabb_min,
                              const btVector3& aabb_max) const {
    unsigned lo[3], hi[3];
    quantize(lo, aabb_min, 0);
    quantize(hi, aabb_max, 1);
    for (int axis = 0; axis < 3; ++axis)
        if (Waits(axis, m_pEdges[axis][handle.m_minEdges[axis]].m_pos, lo[axis]) ||
            Waits(axis, m_pEdges[axis][handle.m_maxEdges[axis]].m_pos, hi[axis]))
            return true;
    return false;
}

void SweepBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabb_min, const btVector3& aabb_max,
                              btDispatcher* dispatcher) {
    // A move sorts past only the end points between its old and new places: most of a crowd's updates
    // while units leave pass none of theirs.
    if (!mLeaving.empty() && Crosses(*static_cast<Handle*>(proxy), aabb_min, aabb_max)) Settle();
    bt32BitAxisSweep3::setAabb(proxy, aabb_min, aabb_max, dispatcher);
}

void SweepBroadphase::rayTest(const btVector3& from, const btVector3& to, btBroadphaseRayCallback& callback,
                              const btVector3& aabb_min, const btVector3& aabb_max) {
    if (!m_raycastAccelerator) Settle();  // without the ray tree the axes are walked
    bt32BitAxisSweep3::rayTest(from, to, callback, aabb_min, aabb_max);
}

void SweepBroadphase::aabbTest(const btVector3& aabb_min, const btVector3& aabb_max,
                               btBroadphaseAabbCallback& callback) {
    if (!m_raycastAccelerator) Settle();
    bt32BitAxisSweep3::aabbTest(aabb_min, aabb_max, callback);
}

void SweepBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    Settle();
    bt32BitAxisSweep3::calculateOverlappingPairs(dispatcher);
}

void SweepBroadphase::resetPool(btDispatcher* dispatcher) {
    Settle();
    bt32BitAxisSweep3::resetPool(dispatcher);
}

void SweepBroadphase::Settle() {
    if (mLeaving.empty()) return;
    // Bullet's removal moves each leaving end point to the end of its axis, shifting the ones after it down
    // by one: what stays keeps its order, which one stable pass per axis gives at once.
    const unsigned end = m_numHandles * 2 + 1;  // the closing sentinel's place
    for (int axis = 0; axis < 3; ++axis) {
        Edge* edges = m_pEdges[axis];
        unsigned out = 1;
        for (unsigned i = 1; i < end; ++i) {
            const Edge edge = edges[i];
            if (mIsLeaving[edge.m_handle]) continue;
            Handle* owner = getHandle(edge.m_handle);
            if (edge.IsMax())
                owner->m_maxEdges[axis] = out;
            else
                owner->m_minEdges[axis] = out;
            edges[out++] = edge;
        }
        edges[out].m_pos = m_handleSentinel;
        edges[out].m_handle = 0;
        m_pHandles[0].m_maxEdges[axis] = out;
    }
    // Freed in the order they left: the free list hands them out again as Bullet's would.
    for (unsigned handle : mLeaving) {
        mIsLeaving[handle] = 0;
        freeHandle(handle);
    }
    mLeaving.clear();
    for (std::vector<unsigned>& waiting : mWaiting)
        waiting.clear();
}

}  // namespace platform
