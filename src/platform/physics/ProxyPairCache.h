#pragma once

// Internal to the physics module: included only by its sources.

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

#include <map>
#include <vector>

namespace platform {

/// Bullet's hashed pair cache, which also knows each proxy's partners. Bullet finds the pairs of a proxy
/// that leaves (a unit that dies, a collider switched off) by scanning every pair in the world, twice; in a
/// crowd that made every death cost in proportion to the crowd. Here a proxy's pairs are found through its
/// partner list, and are cleaned and removed in the order Bullet's scan would, so that the pair array, and
/// with it the solver's work, stays exactly as it was.
class ProxyPairCache final : public btHashedOverlappingPairCache {
public:
    btBroadphasePair* addOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) override;
    void* removeOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1,
                                btDispatcher* dispatcher) override;
    void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;

    /// Pairs the proxy is in (tests and diagnostics).
    int partnerCount(const btBroadphaseProxy* proxy) const;

private:
    std::vector<btBroadphaseProxy*>& PartnersOf(const btBroadphaseProxy* proxy);
    /// The pair's place in the pair array, or -1 when there is no such pair.
    int IndexOf(btBroadphaseProxy* a, btBroadphaseProxy* b);

    std::vector<std::vector<btBroadphaseProxy*>> mPartners;  // by the proxy's unique id
    std::vector<int> mScratch;
    std::map<int, btBroadphaseProxy*> mPlaced;  // a leaving proxy's pairs by their place
};

}  // namespace platform
