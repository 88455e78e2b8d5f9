/*
 * Drives Bullet's stock pair cache and ProxyPairCache through one random series of adds and
 * removals, then lets several proxies leave both. Add gives each new pair a RecordingAlgorithm,
 * whose destructor writes to the log of its own side, so the two logs can be compared as well as
 * the two pair arrays. The fixture owns the proxies and the algorithms' storage, and the caches
 * hold plain pointers to them.
 */
#include "platform/physics/ProxyPairCache.h"

#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace platform;

namespace {

using Log = std::vector<std::string>;

// Writes its pair into the log when the cache frees it: the order of frees shows the order of cleaning.
class RecordingAlgorithm final : public btCollisionAlgorithm {
public:
    RecordingAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, Log& log, std::string name)
        : btCollisionAlgorithm(ci), mLog(log), mName(std::move(name)) {}
    ~RecordingAlgorithm() override { mLog.push_back(mName); }
    void processCollision(const btCollisionObjectWrapper*, const btCollisionObjectWrapper*,
                          const btDispatcherInfo&, btManifoldResult*) override {}
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        // A fraction of 1 means no impact before the end of the motion.
        return 1;
    }
    void getAllContactManifolds(btManifoldArray&) override {}

private:
    Log& mLog;
    std::string mName;
};

// The test owns the algorithms' memory; the cache only runs their destructors.
struct KeepingDispatcher final : btCollisionDispatcher {
    using btCollisionDispatcher::btCollisionDispatcher;
    // The base class would hand the address back to Bullet's allocator, although mStore frees the
    // same memory later.
    void freeCollisionAlgorithm(void*) override {}
};

// The algorithms keep a reference to the log, so a Side must stay in place while its cache can
// still destroy them.
struct Side {
    btHashedOverlappingPairCache& cache;
    Log log;
};

class ProxyPairCacheTest : public testing::Test {
protected:
    static constexpr int kProxies = 24;

    void SetUp() override {
        for (int i = 0; i < kProxies; ++i) {
            auto p = std::make_unique<btBroadphaseProxy>();
            // Ids are the index plus one and must differ, because Bullet hashes and orders a pair
            // by them.
            p->m_uniqueId = i + 1;
            // With all bits set, group and mask match for any two proxies, so the filter refuses
            // no pair.
            p->m_collisionFilterGroup = p->m_collisionFilterMask = -1;
            mProxies.push_back(std::move(p));
        }
    }

    void Add(Side& side, int a, int b) {
        btBroadphasePair* pair = side.cache.addOverlappingPair(mProxies[a].get(), mProxies[b].get());
        // Adding a known pair returns the existing entry. Replacing its algorithm would lose the
        // old one without a log line.
        if (!pair || pair->m_algorithm) return;
        btCollisionAlgorithmConstructionInfo ci(&mDispatcher, 0);
        mStore.push_back(std::make_unique<Storage>());
        // The name holds indices, not ids, smaller first: Add(side, 7, 3) writes "3-7", whichever
        // way round the pair was drawn.
        pair->m_algorithm = new (mStore.back().get()) RecordingAlgorithm(
            ci, side.log, std::to_string(std::min(a, b)) + "-" + std::to_string(std::max(a, b)));
    }

    // The array's order is kept unsorted, so comparing two results also compares the order of the
    // pairs.
    static std::vector<std::pair<int, int>> Pairs(btHashedOverlappingPairCache& cache) {
        std::vector<std::pair<int, int>> out;
        btBroadphasePairArray& array = cache.getOverlappingPairArray();
        for (int i = 0; i < array.size(); ++i)
            out.emplace_back(array[i].m_pProxy0->m_uniqueId, array[i].m_pProxy1->m_uniqueId);
        return out;
    }

    using Storage = std::aligned_storage_t<sizeof(RecordingAlgorithm), alignof(RecordingAlgorithm)>;
    btDefaultCollisionConfiguration mConfig;
    // Declared after mConfig, because the dispatcher takes its collision pools from the
    // configuration when it is built.
    KeepingDispatcher mDispatcher{&mConfig};
    std::vector<std::unique_ptr<btBroadphaseProxy>> mProxies;
    std::vector<std::unique_ptr<Storage>> mStore;
};

}  // namespace

// The partner lists must find exactly the pairs Bullet's own scan finds, and clean and remove them in the
// scan's order: the pair array's order is the order of the solver's work.
TEST_F(ProxyPairCacheTest, LeavingProxiesCleanAndRemoveTheirPairsInBulletsOwnOrder) {
    btHashedOverlappingPairCache plain;
    ProxyPairCache indexed;
    Side reference{plain, {}};
    Side ours{indexed, {}};
    std::mt19937 random(7);
    std::uniform_int_distribution<int> pick(0, kProxies - 1);
    for (int i = 0; i < 200; ++i) {
        const int a = pick(random), b = pick(random);
        if (a == b) continue;
        // About a quarter of the draws remove a pair, present or not. Bullet fills the gap with
        // the last pair, which shuffles the array.
        if (random() % 4 == 0) {
            plain.removeOverlappingPair(mProxies[a].get(), mProxies[b].get(), &mDispatcher);
            indexed.removeOverlappingPair(mProxies[a].get(), mProxies[b].get(), &mDispatcher);
        } else {
            Add(reference, a, b);
            Add(ours, a, b);
        }
    }
    ASSERT_GT(plain.getNumOverlappingPairs(), 50);
    ASSERT_EQ(Pairs(plain), Pairs(indexed));

    for (int leaving : {3, 0, 17, 5, 23, 11}) {
        btBroadphaseProxy* proxy = mProxies[leaving].get();
        int pairs_of_proxy = 0;
        // Counted from the stock cache as the independent answer; proxy index 3 has id 4.
        for (const auto& [a, b] : Pairs(plain))
            pairs_of_proxy += a == leaving + 1 || b == leaving + 1;
        EXPECT_EQ(indexed.partnerCount(proxy), pairs_of_proxy);

        // Cleaning comes first and destroys the algorithms while the pairs still stand, so the log
        // shows the cleaning order and the array the removal order.
        plain.cleanProxyFromPairs(proxy, &mDispatcher);
        indexed.cleanProxyFromPairs(proxy, &mDispatcher);
        plain.removeOverlappingPairsContainingProxy(proxy, &mDispatcher);
        indexed.removeOverlappingPairsContainingProxy(proxy, &mDispatcher);
        EXPECT_EQ(reference.log, ours.log) << "leaving " << leaving;
        EXPECT_EQ(Pairs(plain), Pairs(indexed)) << "leaving " << leaving;
        EXPECT_EQ(indexed.partnerCount(proxy), 0);
    }
    // Two empty logs would also be equal, so this shows that algorithms really were destroyed.
    EXPECT_FALSE(ours.log.empty());
}
