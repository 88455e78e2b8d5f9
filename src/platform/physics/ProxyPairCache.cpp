#include "platform/physics/ProxyPairCache.h"

#include <algorithm>
#include <cassert>

namespace platform {

namespace {

void Unlink(std::vector<btBroadphaseProxy*>& list, const btBroadphaseProxy* proxy) {
    auto it = std::find(list.begin(), list.end(), proxy);
    assert(it != list.end());
    if (it == list.end()) return;
    *it = list.back();
    list.pop_back();
}

}  // namespace

btBroadphasePair* ProxyPairCache::addOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) {
    const int before = getNumOverlappingPairs();
    btBroadphasePair* pair = btHashedOverlappingPairCache::addOverlappingPair(proxy0, proxy1);
    if (getNumOverlappingPairs() != before) {
        PartnersOf(proxy0).push_back(proxy1);
        PartnersOf(proxy1).push_back(proxy0);
    }
    return pair;
}

void* ProxyPairCache::removeOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1,
                                            btDispatcher* dispatcher) {
    const int before = getNumOverlappingPairs();
    void* info = btHashedOverlappingPairCache::removeOverlappingPair(proxy0, proxy1, dispatcher);
    if (getNumOverlappingPairs() != before) {
        Unlink(PartnersOf(proxy0), proxy1);
        Unlink(PartnersOf(proxy1), proxy0);
    }
    return info;
}

void ProxyPairCache::removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy,
                                                           btDispatcher* dispatcher) {
    // Bullet's scan removes them front to back, each removal moving the last pair into the hole (where the
    // scan looks again). The same order, found without the scan: the proxy's pairs by their place, the
    // lowest removed first, and a pair of the proxy moved into the hole takes the hole's place.
    mPlaced.clear();
    for (btBroadphaseProxy* partner : PartnersOf(proxy))
        if (const int index = IndexOf(proxy, partner); index >= 0) mPlaced.emplace(index, partner);
    while (!mPlaced.empty()) {
        const auto [index, partner] = *mPlaced.begin();
        mPlaced.erase(mPlaced.begin());
        const int last = getNumOverlappingPairs() - 1;
        removeOverlappingPair(proxy, partner, dispatcher);
        if (auto moved = mPlaced.find(last); moved != mPlaced.end() && last != index) {
            btBroadphaseProxy* movedPartner = moved->second;
            mPlaced.erase(moved);
            mPlaced.emplace(index, movedPartner);
        }
    }
    assert(PartnersOf(proxy).empty());
}

void ProxyPairCache::cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    // In the array's order, as Bullet's scan: freeing the pairs' manifolds in another order would reorder
    // the dispatcher's manifold list, and so the solver's work.
    mScratch.clear();
    for (btBroadphaseProxy* partner : PartnersOf(proxy))
        if (const int index = IndexOf(proxy, partner); index >= 0) mScratch.push_back(index);
    std::sort(mScratch.begin(), mScratch.end());
    btBroadphasePairArray& pairs = getOverlappingPairArray();
    for (int index : mScratch)
        cleanOverlappingPair(pairs[index], dispatcher);
}

int ProxyPairCache::partnerCount(const btBroadphaseProxy* proxy) const {
    const auto id = static_cast<size_t>(proxy->m_uniqueId);
    return id < mPartners.size() ? static_cast<int>(mPartners[id].size()) : 0;
}

std::vector<btBroadphaseProxy*>& ProxyPairCache::PartnersOf(const btBroadphaseProxy* proxy) {
    const auto id = static_cast<size_t>(proxy->m_uniqueId);
    if (id >= mPartners.size()) mPartners.resize(id + 1);
    return mPartners[id];
}

int ProxyPairCache::IndexOf(btBroadphaseProxy* a, btBroadphaseProxy* b) {
    const btBroadphasePair* pair = findPair(a, b);
    return pair ? static_cast<int>(pair - getOverlappingPairArrayPtr()) : -1;
}

}  // namespace platform
