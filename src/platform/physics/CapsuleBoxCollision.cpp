// Contacts between a capsule and a box, for the physics world's dispatcher. Bullet's general convex test
// (GJK) costs a crowd of capsule units standing on a box-shaped stage more than all their contacts with
// each other; a capsule is a segment with a radius, so the exact closest points to a box are cheap.
//
// There is no header: Bullet types stay out of headers, and the world's source declares the one entry,
// InstallCapsuleBoxCollision.

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

#include <cmath>
#include <utility>

namespace platform {
namespace {

// Squared distance from the point to the box [-h, h] and the box point nearest to it.
btScalar DistanceToBox(const btVector3& p, const btVector3& h, btVector3& nearest) {
    nearest = btVector3(btClamped(p.x(), -h.x(), h.x()), btClamped(p.y(), -h.y(), h.y()),
                        btClamped(p.z(), -h.z(), h.z()));
    return (p - nearest).length2();
}

// The segment parameter t in [0, 1] whose point is nearest to the box [-h, h]. The squared distance is
// convex and quadratic between the parameters where the segment crosses a face plane, so each piece's
// minimum is exact.
btScalar NearestParameter(const btVector3& a, const btVector3& d, const btVector3& h) {
    btScalar breaks[8];
    int n = 0;
    breaks[n++] = 0;
    breaks[n++] = 1;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < SIMD_EPSILON) continue;
        for (btScalar bound : {-h[i], h[i]}) {
            const btScalar t = (bound - a[i]) / d[i];
            if (t > 0 && t < 1) breaks[n++] = t;
        }
    }
    for (int i = 1; i < n; ++i)  // at most eight values
        for (int j = i; j > 0 && breaks[j] < breaks[j - 1]; --j)
            std::swap(breaks[j], breaks[j - 1]);
    btVector3 scratch;
    btScalar bestT = 0, best = DistanceToBox(a, h, scratch);
    for (int k = 0; k + 1 < n; ++k) {
        const btScalar t0 = breaks[k], t1 = breaks[k + 1];
        // The faces the piece lies beyond make its quadratic; its minimum is where the slope is zero.
        const btVector3 mid = a + d * ((t0 + t1) * 0.5f);
        btScalar num = 0, den = 0;
        for (int i = 0; i < 3; ++i) {
            if (mid[i] <= h[i] && mid[i] >= -h[i]) continue;
            const btScalar bound = mid[i] > h[i] ? h[i] : -h[i];
            num += d[i] * (bound - a[i]);
            den += d[i] * d[i];
        }
        const btScalar t = den > SIMD_EPSILON ? btClamped(num / den, t0, t1) : (t0 + t1) * 0.5f;
        const btScalar dist = DistanceToBox(a + d * t, h, scratch);
        if (dist < best) {
            best = dist;
            bestT = t;
        }
    }
    return bestT;
}

// A sphere of `radius` at `p` (box space) against the box: the point on the box, the normal out of it
// towards the sphere, and the signed distance between the surfaces.
void SphereAgainstBox(const btVector3& p, btScalar radius, const btVector3& h, btVector3& on_box,
                      btVector3& normal, btScalar& distance) {
    const btScalar d2 = DistanceToBox(p, h, on_box);
    if (d2 > SIMD_EPSILON * SIMD_EPSILON) {
        const btScalar d = std::sqrt(d2);
        normal = (p - on_box) / d;
        distance = d - radius;
        return;
    }
    // Inside: out through the nearest face.
    int axis = 0;
    btScalar least = h[0] - std::fabs(p[0]);
    for (int i = 1; i < 3; ++i)
        if (h[i] - std::fabs(p[i]) < least) {
            least = h[i] - std::fabs(p[i]);
            axis = i;
        }
    normal = btVector3(0, 0, 0);
    normal[axis] = p[axis] < 0 ? -1 : 1;
    on_box = p;
    on_box[axis] = normal[axis] * h[axis];
    distance = -least - radius;
}

class CapsuleBoxAlgorithm final : public btActivatingCollisionAlgorithm {
public:
    CapsuleBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* w0,
                        const btCollisionObjectWrapper* w1, bool swapped)
        : btActivatingCollisionAlgorithm(ci, w0, w1), mSwapped(swapped) {
        const btCollisionObject* capsule = (swapped ? w1 : w0)->getCollisionObject();
        const btCollisionObject* box = (swapped ? w0 : w1)->getCollisionObject();
        if (m_dispatcher->needsCollision(capsule, box))
            mManifold = m_dispatcher->getNewManifold(capsule, box);
    }
    ~CapsuleBoxAlgorithm() override {
        if (mManifold) m_dispatcher->releaseManifold(mManifold);
    }

    void processCollision(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1,
                          const btDispatcherInfo&, btManifoldResult* out) override {
        if (!mManifold) return;
        const btCollisionObjectWrapper* capsuleWrap = mSwapped ? w1 : w0;
        const btCollisionObjectWrapper* boxWrap = mSwapped ? w0 : w1;
        const auto* capsule = static_cast<const btCapsuleShape*>(capsuleWrap->getCollisionShape());
        const auto* box = static_cast<const btBoxShape*>(boxWrap->getCollisionShape());
        const btTransform& boxPose = boxWrap->getWorldTransform();
        const btTransform toBox = boxPose.inverse() * capsuleWrap->getWorldTransform();
        btVector3 axis(0, 0, 0);
        axis[capsule->getUpAxis()] = capsule->getHalfHeight();
        const btVector3 a = toBox(axis), b = toBox(-axis), d = b - a;
        const btVector3 h = box->getHalfExtentsWithMargin();
        const btScalar radius = capsule->getRadius();
        const btScalar reach = mManifold->getContactBreakingThreshold();
        out->setPersistentManifold(mManifold);

        // Both ends (a capsule lying on a face rests on two points) and the point nearest to the box.
        const btScalar nearest = NearestParameter(a, d, h);
        const btScalar length = d.length();
        btScalar candidates[3] = {0, 1, nearest};
        const int count = (nearest * length > 0.01f && (1 - nearest) * length > 0.01f) ? 3 : 2;
        for (int i = 0; i < count; ++i) {
            btVector3 onBox, normal;
            btScalar distance;
            SphereAgainstBox(a + d * candidates[i], radius, h, onBox, normal, distance);
            if (distance < reach) out->addContactPoint(boxPose.getBasis() * normal, boxPose(onBox), distance);
        }
        if (mManifold->getNumContacts()) out->refreshContactPoints();
    }

    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;
    }

    void getAllContactManifolds(btManifoldArray& manifolds) override {
        if (mManifold) manifolds.push_back(mManifold);
    }

    struct CreateFunc final : btCollisionAlgorithmCreateFunc {
        explicit CreateFunc(bool swapped) { m_swapped = swapped; }
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                       const btCollisionObjectWrapper* w0,
                                                       const btCollisionObjectWrapper* w1) override {
            void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CapsuleBoxAlgorithm));
            return new (memory) CapsuleBoxAlgorithm(ci, w0, w1, m_swapped);
        }
    };

private:
    btPersistentManifold* mManifold = nullptr;
    bool mSwapped;
};

}  // namespace

void InstallCapsuleBoxCollision(btCollisionDispatcher& dispatcher) {
    static CapsuleBoxAlgorithm::CreateFunc capsuleFirst(false);
    static CapsuleBoxAlgorithm::CreateFunc boxFirst(true);
    dispatcher.registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &capsuleFirst);
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE, &boxFirst);
}

}  // namespace platform
