#include "platform/physics/SweepBroadphase.h"

#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

using namespace platform;

namespace {

// The world's bounds: vertically so wide that everything on the ground shares its quantized heights.
const btVector3 kMin(-4096.0f, -16777216.0f, -4096.0f);
const btVector3 kMax(4096.0f, 16777216.0f, 4096.0f);

std::vector<std::pair<int, int>> Pairs(btHashedOverlappingPairCache& cache) {
    std::vector<std::pair<int, int>> out;
    btBroadphasePairArray& array = cache.getOverlappingPairArray();
    for (int i = 0; i < array.size(); ++i)
        out.emplace_back(array[i].m_pProxy0->m_uniqueId, array[i].m_pProxy1->m_uniqueId);
    return out;
}

struct Box {
    btVector3 lo, hi;
};

struct Collect final : btBroadphaseAabbCallback {
    std::vector<int> ids;
    bool process(const btBroadphaseProxy* proxy) override {
        ids.push_back(proxy->m_uniqueId);
        return true;
    }
};

}  // namespace

// Batched leaving must leave the axes as Bullet's one-by-one removal does: the pairs every later move makes
// and the handles later proxies get show it. A crowd of boxes on the ground joins, moves (a little, far,
// or not at all), leaves in runs and is queried, the same on both broadphases.
TEST(SweepBroadphase, LeavingInBatchesMakesTheSamePairsAndHandlesAsBulletsRemoval) {
    btHashedOverlappingPairCache plainPairs, batchedPairs;
    bt32BitAxisSweep3 plain(kMin, kMax, 1024, &plainPairs, false);
    SweepBroadphase batched(kMin, kMax, 1024, &batchedPairs);
    std::vector<std::pair<btBroadphaseProxy*, btBroadphaseProxy*>> live;  // (plain, batched)
    std::vector<Box> boxes;
    std::mt19937 random(5);
    std::uniform_real_distribution<float> spot(-8.0f, 8.0f), size(0.2f, 1.6f), nudge(-0.05f, 0.05f);
    // Most stand on the ground; some are up in the air (flung), so that heights meet at equal places.
    const std::vector<float> heights{0.0f, 0.0f, 0.0f, 2.0f, 4.0f};
    const auto randomBox = [&] {
        const btVector3 at(spot(random), heights[random() % heights.size()], spot(random));
        const btVector3 half(size(random), size(random), size(random));
        return Box{at - half + btVector3(0, half.y(), 0), at + half + btVector3(0, half.y(), 0)};
    };
    int leftWhileWaiting = 0, movedWhileWaiting = 0;
    for (int step = 0; step < 4000; ++step) {
        const int roll = static_cast<int>(random() % 100);
        if (live.size() < 40 || roll < 15) {
            const Box b = randomBox();
            btBroadphaseProxy* p = plain.createProxy(b.lo, b.hi, 0, nullptr, -1, -1, nullptr);
            btBroadphaseProxy* q = batched.createProxy(b.lo, b.hi, 0, nullptr, -1, -1, nullptr);
            ASSERT_EQ(p->m_uniqueId, q->m_uniqueId) << "step " << step;
            live.emplace_back(p, q);
            boxes.push_back(b);
        } else if (roll < 30) {
            // A run of leavers, as a blast or a battle's start has.
            for (int n = 1 + static_cast<int>(random() % 4); n > 0 && live.size() > 1; --n) {
                const size_t i = random() % live.size();
                leftWhileWaiting += batched.waitingCount() > 0;
                plain.destroyProxy(live[i].first, nullptr);
                batched.destroyProxy(live[i].second, nullptr);
                live.erase(live.begin() + static_cast<long>(i));
                boxes.erase(boxes.begin() + static_cast<long>(i));
            }
        } else if (roll < 95) {
            const size_t i = random() % live.size();
            Box& b = boxes[i];
            if (roll < 45) {
                b = randomBox();
            } else if (roll < 85) {
                const btVector3 d(nudge(random), 0.0f, nudge(random));
                b.lo += d;
                b.hi += d;
            }
            movedWhileWaiting += batched.waitingCount() > 0;
            plain.setAabb(live[i].first, b.lo, b.hi, nullptr);
            batched.setAabb(live[i].second, b.lo, b.hi, nullptr);
        } else {
            const Box b = randomBox();
            Collect a, c;
            plain.aabbTest(b.lo, b.hi, a);
            batched.aabbTest(b.lo, b.hi, c);
            ASSERT_EQ(a.ids, c.ids) << "step " << step;
        }
        ASSERT_EQ(Pairs(plainPairs), Pairs(batchedPairs)) << "step " << step;
    }
    EXPECT_GT(plainPairs.getNumOverlappingPairs(), 20);
    // The batching was exercised: proxies left and others moved while end points waited.
    EXPECT_GT(leftWhileWaiting, 100);
    EXPECT_GT(movedWhileWaiting, 100);
    batched.Settle();
    EXPECT_EQ(batched.waitingCount(), 0u);
    EXPECT_EQ(plain.getNumHandles(), batched.getNumHandles());
    for (auto [p, q] : live) {  // their ray-tree entries are the broadphases' callers' to free
        plain.destroyProxy(p, nullptr);
        batched.destroyProxy(q, nullptr);
    }
}
