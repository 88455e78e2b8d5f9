#include "platform/physics/PhysicsWorld.h"

#include "platform/kernel/Engine.h"
#include "platform/kernel/GameObject.h"
#include "platform/kernel/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ContactTracker.h"
#include "platform/physics/ProxyPairCache.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SweepBroadphase.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <limits>
#include <utility>

namespace platform {

// CapsuleBoxCollision.cpp: a cheaper capsule-against-box test than Bullet's general one.
void InstallCapsuleBoxCollision(btCollisionDispatcher& dispatcher);

namespace {

constexpr Vector3 kDefaultGravity{0.0f, -9.81f, 0.0f};
// A resting contact hovers around zero distance; once touching, a pair stays touching until its points
// separate by more than this, so callbacks do not flicker.
constexpr float kStayMargin = 0.01f;
// A kinematic body whose transform jumps further than this in one step is placed, not swept: sweeping it
// would fling whatever it meets at the speed of the jump.
constexpr float kTeleportDistance = 1.0f;
constexpr float kMaxRayLength = 1.0e5f;
// The sweep-and-prune broadphase needs bounds and a capacity up front. Horizontally far beyond any stage.
// Vertically the range is so wide that heights resolve only to about 2 m (the float rounding of the
// quantizer, which stays monotonic, so no overlap is lost): a crowd on flat ground has every box at nearly
// the same height, and a fine vertical order turned each jiggle into a cascade of swaps (2000 units:
// 10 ms a step against 7). Beyond the bounds objects still collide, the broadphase just stops telling them
// apart.
const btVector3 kWorldMin(-4096.0f, -16777216.0f, -4096.0f);
const btVector3 kWorldMax(4096.0f, 16777216.0f, 4096.0f);
constexpr int kMaxWorldObjects = 32768;
constexpr int kProxyTag = 1;
constexpr int kBodyTag = 2;
// No pose read yet: the next sync reads the transform.
constexpr uint32_t kUnknownPose = 0xffffffffu;

enum class Motion { Static, Kinematic, Dynamic };

btVector3 ToBt(const Vector3& v) {
    return {v.x, v.y, v.z};
}
Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion ToBt(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
Quaternion FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}
btTransform Pose(const Vector3& p, const Quaternion& q) {
    return btTransform(ToBt(q), ToBt(p));
}
Vector3 Abs(const Vector3& v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

// Bullet reads a kinematic body's next pose from its motion state at the start of a step and derives the
// body's velocity from the move, which is what lets it push dynamic bodies.
struct KinematicTarget final : btMotionState {
    btTransform target = btTransform::getIdentity();
    void getWorldTransform(btTransform& t) const override { t = target; }
    void setWorldTransform(const btTransform&) override {}
};

}  // namespace

/// One enabled collider in the world: a standalone Bullet object (static colliders and triggers), or a
/// shape inside its body's rigid body (solid colliders of a body).
struct PhysicsProxy {
    Collider* collider = nullptr;
    const Transform* transform = nullptr;  // the collider's, kept at hand for the per-step sync
    uint64_t id = 0;
    size_t slot = 0;
    int party = -1;  // its entry in Impl::parties
    PhysicsBody* body = nullptr;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;       // standalone only
    btTransform local = btTransform::getIdentity();  // shape pose in the body's object frame (solids)
    Vector3 center;                                  // scaled centre in the collider object's frame
    Vector3 position;                                // collider object's world pose at the last sync
    Quaternion rotation;
    Vector3 scale = Vector3::one();
    uint32_t poseVersion = kUnknownPose;  // the transform's poseVersion() when last synced
    int layer = 0;
    bool trigger = false;
    bool orphan = false;   // its body left; re-attached at the next flush
    bool watched = false;  // in the world's list for the per-step sync (see Impl::watched)
    uint32_t queryStamp = 0;
};

// The fields the per-step syncs read come first, on one cache line: most steps look at nothing else of a
// body that stands still.
struct alignas(64) PhysicsBody {
    Rigidbody* rb = nullptr;
    Transform* transform = nullptr;       // the body's, kept at hand for the syncs
    btRigidBody* bullet = nullptr;        // body.get()
    uint32_t poseVersion = kUnknownPose;  // the transform's poseVersion() when `position` was read
    int layer = 0;
    // Outside Bullet, a kinematic body that stood still for a whole step of this length keeps the velocity
    // that step gave it until it moves again (0: it moved).
    float stillStep = 0;
    bool kinematic = false;
    // In Bullet's world. A body without solid colliders stays out of it: it meets nothing, so the world
    // steps it alone (see StepAlone), which spares Bullet the corpses and emptied team bodies of a battle.
    bool inBullet = false;
    bool joining = false;  // built at the next flush, once its colliders have attached
    // The game queued a move, a push or a velocity since the last step (see PhysicsWorld::BodyQueued).
    bool queued = false;
    // A dynamic body with every rotation frozen keeps its transform's rotation, unless MoveRotation turned
    // it this step.
    bool turns = true;
    bool turned = false;
    // Steps after which the Bullet body's velocity may still differ from the Rigidbody's copy: a kinematic
    // body's velocity changes in the step it moves and in the next, where it comes to rest.
    uint8_t velocityLive = 0;
    bool restless = false;  // in Impl::restless
    uint32_t visitStamp = 0;
    const GameObject* object = nullptr;
    PhysicsProxy* single = nullptr;  // solids[0] while it is the only one
    uint64_t id = 0;
    size_t slot = 0;
    Vector3 position;  // object world pose at the last sync
    Quaternion rotation;
    // While known, the scale every solid on the body's own transform was built for: a move that keeps it
    // needs no look at them.
    Vector3 ownScale;
    bool ownScaleKnown = false;
    btTransform offset = btTransform::getIdentity();         // rigid body frame in the object's frame
    btTransform offsetInverse = btTransform::getIdentity();  // object frame in the rigid body's frame
    KinematicTarget motion;
    btEmptyShape empty;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<PhysicsProxy*> solids;    // by collider id; compound child i is solids[i]
    std::vector<PhysicsProxy*> triggers;  // standalone triggers riding on this body
};

namespace {

// The collision matrix is configuration, like layer names: it outlives Engine::Reset.
std::array<uint32_t, LayerMask::kMaxLayers>& IgnoreMatrix() {
    static std::array<uint32_t, LayerMask::kMaxLayers> matrix{};
    return matrix;
}
bool LayersIgnore(int a, int b) {
    if (a < 0 || b < 0 || a >= LayerMask::kMaxLayers || b >= LayerMask::kMaxLayers) return false;
    return (IgnoreMatrix()[static_cast<size_t>(a)] >> b) & 1u;
}

struct FilterInfo {
    const PhysicsBody* body = nullptr;
    int layer = 0;
    bool trigger = false;
    Motion motion = Motion::Static;
};

FilterInfo Describe(const btCollisionObject* co) {
    FilterInfo f;
    if (co->getUserIndex() == kProxyTag) {
        const auto* p = static_cast<const PhysicsProxy*>(co->getUserPointer());
        f.body = p->body;
        f.layer = p->layer;
        f.trigger = p->trigger;
        f.motion = !p->body ? Motion::Static : (p->body->kinematic ? Motion::Kinematic : Motion::Dynamic);
    } else if (co->getUserIndex() == kBodyTag) {
        const auto* b = static_cast<const PhysicsBody*>(co->getUserPointer());
        f.body = b;
        f.layer = b->layer;
        f.motion = b->kinematic ? Motion::Kinematic : Motion::Dynamic;
    }
    return f;
}

// Pairs worth tracking at all: a body never meets its own colliders, the layer matrix can rule a pair
// out, and two static colliders never meet. These only change when an object joins the world again.
// (Bodies without solids are not in Bullet's world, so they make no pairs either.)
struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const FilterInfo a = Describe(static_cast<const btCollisionObject*>(p0->m_clientObject));
        const FilterInfo b = Describe(static_cast<const btCollisionObject*>(p1->m_clientObject));
        if (a.body && a.body == b.body) return false;
        if (LayersIgnore(a.layer, b.layer)) return false;
        return a.motion != Motion::Static || b.motion != Motion::Static;
    }
};

// The phone engine's rules that depend on motion, checked every step so that a body can switch between
// kinematic and dynamic in place: collisions need a dynamic body on one side, triggers any body. Read from
// the Bullet objects' flags, which the world keeps in step with the colliders: triggers have no contact
// response; a static collider is static only; bodies are kinematic or neither (Bullet adds the static flag
// to a body of mass 0, so kinematic ones carry both); a trigger riding on a body counts as kinematic.
constexpr int kStaticFlags = btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT;
bool MotionAllows(const btCollisionObject& a, const btCollisionObject& b) {
    const int fa = a.getCollisionFlags(), fb = b.getCollisionFlags();
    if ((fa | fb) & btCollisionObject::CF_NO_CONTACT_RESPONSE)
        return (fa & kStaticFlags) != btCollisionObject::CF_STATIC_OBJECT ||
               (fb & kStaticFlags) != btCollisionObject::CF_STATIC_OBJECT;
    return !(fa & kStaticFlags) || !(fb & kStaticFlags);
}

void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    if (MotionAllows(*static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject),
                     *static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject))) {
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    } else if (pair.m_algorithm) {
        // The pair stopped counting: its contacts go with its algorithm.
        pair.m_algorithm->~btCollisionAlgorithm();
        dispatcher.freeCollisionAlgorithm(pair.m_algorithm);
        pair.m_algorithm = nullptr;
    }
}

// Bullet leaves bodies of mass 0 (kinematic ones) out of its list of moving bodies when they are added.
// Keeping every body in it lets one switch between kinematic and dynamic without leaving the broadphase,
// where joining and leaving costs time in proportion to the crowd; Bullet's loops over the list skip
// kinematic bodies by their flags.
struct DynamicsWorld final : btDiscreteDynamicsWorld {
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void AddBody(btRigidBody& body) {
        addRigidBody(&body);
        if (body.isStaticObject()) m_nonStaticRigidBodies.push_back(&body);
    }
};

// One fixed step of a body outside Bullet's world, by the rules Bullet's step applies to a body that
// touches nothing, in its order: a kinematic body takes its velocity from its move; a dynamic one gets
// gravity and damping, the solver's velocity update (external force and gyroscopic term), then its
// integration. Bullet's own per-body functions do the arithmetic, so such a body moves exactly as it
// would inside the world.
void StepAlone(PhysicsBody& b, float step) {
    btRigidBody& body = *b.body;
    if (body.isKinematicObject()) {
        const bool still = body.getWorldTransform() == b.motion.target &&
                           body.getInterpolationWorldTransform() == b.motion.target;
        if (still && b.stillStep == step) return;  // the same pose in and out: the same velocity again
        body.saveKinematicState(step);
        b.stillStep = still ? step : 0.0f;
        return;
    }
    body.applyGravity();
    body.applyDamping(step);
    btVector3 torque = body.getTotalTorque() * body.getInvInertiaTensorWorld() * step;
    if (body.getFlags() & BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY)
        torque += body.computeGyroscopicImpulseImplicit_Body(step);
    body.setLinearVelocity(body.getLinearVelocity() + body.getTotalForce() * body.getInvMass() * step);
    body.setAngularVelocity(body.getAngularVelocity() + torque);
    body.setHitFraction(1);
    btTransform next;
    body.predictIntegratedTransform(step, next);
    body.proceedToTransform(next);
    body.clearForces();
}

// The Bullet objects proper; rebuilt whole on Engine::Reset so that no solver or broadphase state carries
// over into the next scene.
struct Bullet {
    PairFilter filter;
    // Bullet's pools are allocated and touched whole up front (4096 of each by default, 4.4 MB). A battle
    // of the game peaks at a few hundred contact pairs and 200 units a side at about 900; a crowd beyond
    // the pools takes the rest from the heap.
    btDefaultCollisionConfiguration config{[] {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 1024;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
        return info;
    }()};
    btCollisionDispatcher dispatcher{&config};
    // Sweep and prune: a crowd moves a little every step, which it handles by small incremental updates;
    // the tree broadphase re-collided every moved unit and cost twice as much at 2000 units. Its ray
    // accelerator costs ~10% of a step and makes a ray through a crowd ten times cheaper. Proxies leave it
    // in batches (see SweepBroadphase).
    ProxyPairCache pairs;
    SweepBroadphase broadphase{kWorldMin, kWorldMax, kMaxWorldObjects, &pairs};
    btSequentialImpulseConstraintSolver solver;
    DynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btSphereShape querySphere{1.0f};
    btCollisionObject queryObject;

    explicit Bullet(const Vector3& gravity) {
        InstallCapsuleBoxCollision(dispatcher);
        dispatcher.setNearCallback(NearCallback);
        world.setGravity(ToBt(gravity));
        world.getPairCache()->setOverlapFilterCallback(&filter);
        queryObject.setCollisionShape(&querySphere);
    }
};

bool Passes(const PhysicsProxy& p, uint32_t mask, bool triggers) {
    if (p.orphan || (p.trigger && !triggers)) return false;
    return (mask & LayerMask::Bit(p.collider->gameObject().layer())) != 0;
}

PhysicsProxy* ProxyOf(const btCollisionObject* co, int child_index) {
    if (co->getUserIndex() == kProxyTag) return static_cast<PhysicsProxy*>(co->getUserPointer());
    if (co->getUserIndex() != kBodyTag) return nullptr;
    auto* b = static_cast<PhysicsBody*>(co->getUserPointer());
    if (b->single) return b->single;
    if (child_index >= 0 && static_cast<size_t>(child_index) < b->solids.size())
        return b->solids[static_cast<size_t>(child_index)];
    return nullptr;
}

bool AnyPasses(const btCollisionObject* co, uint32_t mask, bool triggers) {
    if (co->getUserIndex() == kProxyTag)
        return Passes(*static_cast<const PhysicsProxy*>(co->getUserPointer()), mask, triggers);
    if (co->getUserIndex() != kBodyTag) return false;
    const auto* b = static_cast<const PhysicsBody*>(co->getUserPointer());
    return std::any_of(b->solids.begin(), b->solids.end(),
                       [&](const PhysicsProxy* p) { return Passes(*p, mask, triggers); });
}

struct RayCallback final : btCollisionWorld::ClosestRayResultCallback {
    uint32_t mask;
    bool triggers;
    PhysicsProxy* proxy = nullptr;
    RayCallback(const btVector3& from, const btVector3& to, uint32_t mask_, bool triggers_)
        : ClosestRayResultCallback(from, to), mask(mask_), triggers(triggers_) {}
    bool needsCollision(btBroadphaseProxy* bp) const override {
        return AnyPasses(static_cast<const btCollisionObject*>(bp->m_clientObject), mask, triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override {
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        PhysicsProxy* p = ProxyOf(r.m_collisionObject, child);
        // A ray that starts inside a shape does not hit it, as on the phone engine.
        if (!p || !Passes(*p, mask, triggers) || r.m_hitFraction <= 0.0f) return m_closestHitFraction;
        proxy = p;
        return ClosestRayResultCallback::addSingleResult(r, normal_in_world);
    }
};

struct OverlapCallback final : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* query;
    uint32_t mask;
    bool triggers;
    uint32_t stamp;
    std::vector<Collider*>& out;
    OverlapCallback(const btCollisionObject* query_, uint32_t mask_, bool triggers_, uint32_t stamp_,
                    std::vector<Collider*>& out_)
        : query(query_), mask(mask_), triggers(triggers_), stamp(stamp_), out(out_) {}
    bool needsCollision(btBroadphaseProxy* bp) const override {
        return AnyPasses(static_cast<const btCollisionObject*>(bp->m_clientObject), mask, triggers);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        if (cp.getDistance() > 0.0f) return 0;
        const bool first = w0->getCollisionObject() != query;
        Report(first ? ProxyOf(w0->getCollisionObject(), index0) : ProxyOf(w1->getCollisionObject(), index1));
        return 0;
    }
    void Report(PhysicsProxy* p) {
        if (!p || p->queryStamp == stamp || !Passes(*p, mask, triggers)) return;
        p->queryStamp = stamp;
        out.push_back(p->collider);
    }
};

enum class Touch { No, Yes, Unknown };

// Whether a sphere touches a shape, by the closed form of what Bullet's closest-point query finds for the
// pair: the sphere-sphere test's own arithmetic; for a capsule the distance to its segment, for a box the
// distance to its core (the box less its margin, which rounds its edges), which Bullet's query finds by GJK
// to within rounding. Other shapes are left to Bullet.
Touch SphereTouches(const btVector3& centre, btScalar radius, const btCollisionShape& shape,
                    const btTransform& pose) {
    switch (shape.getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE: {
            const btScalar len = (centre - pose.getOrigin()).length();
            const btScalar reach = radius + static_cast<const btSphereShape&>(shape).getRadius();
            return len - reach <= 0 ? Touch::Yes : Touch::No;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            const btVector3 axis = pose.getBasis().getColumn(capsule.getUpAxis());
            const btScalar half = capsule.getHalfHeight();
            const btVector3 rel = centre - pose.getOrigin();
            const btScalar along = btMax(-half, btMin(half, rel.dot(axis)));
            const btScalar reach = radius + capsule.getRadius();
            return (rel - axis * along).length2() <= reach * reach ? Touch::Yes : Touch::No;
        }
        case BOX_SHAPE_PROXYTYPE: {
            const auto& box = static_cast<const btBoxShape&>(shape);
            const btVector3& half = box.getHalfExtentsWithoutMargin();
            const btVector3 rel = pose.invXform(centre);
            btVector3 nearest = rel;
            nearest.setMax(-half);
            nearest.setMin(half);
            const btScalar reach = radius + box.getMargin();
            return (rel - nearest).length2() <= reach * reach ? Touch::Yes : Touch::No;
        }
        default:
            break;
    }
    return Touch::Unknown;
}

// OverlapSphere's walk over the broadphase's candidates: the closed forms where they apply, Bullet's
// query (the same one contactTest runs) for the rest. Bullet's query builds and frees a collision
// algorithm and a contact manifold per candidate, which cost more than the test itself.
struct SphereOverlap final : btBroadphaseAabbCallback {
    btCollisionWorld& world;
    btCollisionObject& query;
    OverlapCallback& result;
    btVector3 centre;
    btScalar radius;
    std::vector<int> touching;  // a compound's children that touch
    SphereOverlap(btCollisionWorld& world_, btCollisionObject& query_, OverlapCallback& result_)
        : world(world_),
          query(query_),
          result(result_),
          centre(query_.getWorldTransform().getOrigin()),
          radius(static_cast<const btSphereShape*>(query_.getCollisionShape())->getRadius()) {}

    bool process(const btBroadphaseProxy* proxy) override {
        auto* co = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (co == &query || !result.needsCollision(co->getBroadphaseHandle())) return true;
        const btCollisionShape& shape = *co->getCollisionShape();
        const btTransform& pose = co->getWorldTransform();
        if (!shape.isCompound()) {
            const Touch t = SphereTouches(centre, radius, shape, pose);
            if (t == Touch::Unknown)
                world.contactPairTest(&query, co, result);
            else if (t == Touch::Yes)
                result.Report(ProxyOf(co, -1));
            return true;
        }
        // A compound with a child that has no closed form goes to Bullet whole.
        const auto& compound = static_cast<const btCompoundShape&>(shape);
        touching.clear();
        for (int i = 0; i < compound.getNumChildShapes(); ++i) {
            const Touch t = SphereTouches(centre, radius, *compound.getChildShape(i),
                                          pose * compound.getChildTransform(i));
            if (t == Touch::Unknown) {
                world.contactPairTest(&query, co, result);
                return true;
            }
            if (t == Touch::Yes) touching.push_back(i);
        }
        for (int i : touching)
            result.Report(ProxyOf(co, i));
        return true;
    }
};

}  // namespace

struct PhysicsWorld::Impl {
    std::unique_ptr<Bullet> bullet;
    std::vector<std::unique_ptr<PhysicsProxy>> proxies;  // in order of joining; null = left
    std::vector<std::unique_ptr<PhysicsBody>> bodies;
    std::vector<PhysicsProxy*> orphans;
    // The proxies the per-step sync looks at, in slot order: all but the solids on their body's own
    // transform, whose body's sync covers them (in a battle those are nearly all proxies).
    std::vector<PhysicsProxy*> watched;
    std::vector<PhysicsProxy*> watchScratch;
    std::vector<PhysicsBody*> joining;
    // A step looks only at the bodies whose transform changed since the last and at the restless ones,
    // which have work to do whether moved or not (see Restless). Transforms carry the index of their
    // bodies' entry in `watches`, plus 1, as their pose watch tag.
    std::vector<std::vector<PhysicsBody*>> watches;
    std::vector<uint32_t> freeWatches;
    std::vector<Transform*> changed;
    std::vector<PhysicsBody*> restless;
    std::vector<PhysicsBody*> visit;                          // the bodies this step looks at, in slot order
    std::vector<std::pair<size_t, PhysicsBody*>> visitOrder;  // scratch for sorting `visit`
    bool visitAll = true;  // this step walks every body (see PushTransforms)
    float pushStep = 0;    // the length of the last step
    uint32_t visitStamp = 0;
    // What contact collection needs of each proxy, side by side. A Bullet object carries its proxy's index
    // here as its second user index (a body: while it has a single solid), so that collecting a step's
    // contacts reads none of the scattered proxies and bodies. Indexes are reused once free.
    struct Party {
        ContactTracker::Side side;
        bool trigger = false;
    };
    std::vector<Party> parties;
    std::vector<int> freeParties;
    ContactTracker contacts;
    Vector3 gravity = kDefaultGravity;
    bool autoSimulation = true;
    bool queriesHitTriggers = true;
    bool matrixDirty = false;
    bool holes = false;
    /// GameObject::layerChanges() at the last sync.
    uint64_t seenLayerChanges = 0;
    bool busy = false;  // stepping or delivering callbacks
    double (*stepClock)() = nullptr;
    double bulletSeconds = 0;
    uint32_t queryStamp = 0;
    int proxyCount = 0;
    int bodyCount = 0;

    DynamicsWorld& world() { return bullet->world; }

    // --- shapes and attachment -------------------------------------------------------------------------

    void BuildShape(PhysicsProxy& p) {
        const Collider& c = *p.collider;
        const Vector3 lossy = c.transform().lossyScale();
        const Vector3 s = Abs(lossy);
        const ColliderShape desc = c.shape();
        p.scale = lossy;
        p.center = Vector3::Scale(c.center(), lossy);
        switch (desc.kind) {
            case ColliderShape::Kind::Sphere:
                p.shape = std::make_unique<btSphereShape>(desc.radius * std::max({s.x, s.y, s.z}));
                break;
            case ColliderShape::Kind::Capsule: {
                const int axis = std::clamp(desc.direction, 0, 2);
                const float along = axis == 0 ? s.x : (axis == 1 ? s.y : s.z);
                const float across =
                    axis == 0 ? std::max(s.y, s.z) : (axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y));
                const float r = desc.radius * across;
                // Bullet's capsule height is the straight middle only.
                const float middle = std::max(0.0f, desc.height * along - 2.0f * r);
                if (axis == 0)
                    p.shape = std::make_unique<btCapsuleShapeX>(r, middle);
                else if (axis == 1)
                    p.shape = std::make_unique<btCapsuleShape>(r, middle);
                else
                    p.shape = std::make_unique<btCapsuleShapeZ>(r, middle);
                break;
            }
            case ColliderShape::Kind::Box: {
                const Vector3 half = Vector3::Scale(desc.size, s) * 0.5f;
                auto box = std::make_unique<btBoxShape>(ToBt(half));
                // The margin lies inside the box; a thin box needs a thinner one.
                box->setMargin(std::min(0.04f, 0.25f * std::min({half.x, half.y, half.z})));
                p.shape = std::move(box);
                break;
            }
        }
    }

    PhysicsBody* FindBody(const Collider& c) const {
        for (const GameObject* go = &c.gameObject(); go; go = go->ParentObject())
            if (const Rigidbody* rb = go->GetComponent<Rigidbody>(); rb && rb->mBody) return rb->mBody;
        return nullptr;
    }

    void AddStandalone(PhysicsProxy& p) {
        const Transform& t = p.collider->transform();
        p.position = t.position();
        p.rotation = t.rotation();
        p.poseVersion = t.poseVersion();
        p.layer = p.collider->gameObject().layer();
        auto obj = std::make_unique<btCollisionObject>();
        obj->setCollisionShape(p.shape.get());
        obj->setWorldTransform(Pose(p.position, p.rotation) *
                               btTransform(btQuaternion::getIdentity(), ToBt(p.center)));
        int flags = p.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        if (p.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        obj->setCollisionFlags(flags);
        obj->setUserIndex(kProxyTag);
        obj->setUserIndex2(p.party);
        obj->setUserPointer(&p);
        world().addCollisionObject(obj.get());
        p.object = std::move(obj);
    }

    void RemoveStandalone(PhysicsProxy& p) {
        if (!p.object) return;
        world().removeCollisionObject(p.object.get());
        p.object.reset();
    }

    // Joins `p` to `body` (or leaves it static when null). Solids become part of the body's shape, which
    // is rebuilt unless the caller rebuilds it later.
    void Attach(PhysicsProxy& p, PhysicsBody* body, bool rebuild = true) {
        p.body = body;
        p.orphan = false;
        if (body && !p.trigger) {
            const Transform& own = p.collider->transform();
            const Transform& bt = body->rb->transform();
            const btTransform centre(btQuaternion::getIdentity(), ToBt(p.center));
            p.local = &own == &bt ? centre
                                  : Pose(bt.position(), bt.rotation()).inverse() *
                                        (Pose(own.position(), own.rotation()) * centre);
            auto at = std::lower_bound(body->solids.begin(), body->solids.end(), p.id,
                                       [](const PhysicsProxy* x, uint64_t id) { return x->id < id; });
            body->solids.insert(at, &p);
            SolidsChanged(*body);
            if (rebuild) RebuildBody(*body);
        } else {
            if (body) body->triggers.push_back(&p);
            AddStandalone(p);
        }
        Watch(p, !(body && !p.trigger && p.transform == body->transform));
    }

    static void SolidsChanged(PhysicsBody& b) {
        b.single = b.solids.size() == 1 ? b.solids[0] : nullptr;
        b.body->setUserIndex2(b.single ? b.single->party : -1);
        b.ownScaleKnown = false;
    }

    void JoinParties(PhysicsProxy& p) {
        if (freeParties.empty()) {
            p.party = static_cast<int>(parties.size());
            parties.emplace_back();
        } else {
            p.party = freeParties.back();
            freeParties.pop_back();
        }
        parties[static_cast<size_t>(p.party)] = {{p.id, Ref<Collider>(p.collider)}, p.trigger};
    }

    void LeaveParties(PhysicsProxy& p) {
        parties[static_cast<size_t>(p.party)] = {};
        freeParties.push_back(p.party);
        p.party = -1;
    }

    int PartyOf(const btCollisionObject* co, int child_index) const {
        if (const int party = co->getUserIndex2(); party >= 0) return party;
        const PhysicsProxy* p = ProxyOf(co, child_index);
        return p ? p->party : -1;
    }

    void Watch(PhysicsProxy& p, bool on) {
        if (p.watched == on) return;
        p.watched = on;
        auto at = std::lower_bound(watched.begin(), watched.end(), p.slot,
                                   [](const PhysicsProxy* x, size_t slot) { return x->slot < slot; });
        if (on) {
            watched.insert(at, &p);
        } else {
            assert(at != watched.end() && *at == &p);
            watched.erase(at);
        }
    }

    // The solids on the body's own transform, once it changed: moving keeps their scale, scaling does not.
    void CheckOwnSolids(PhysicsBody& b, const Transform& t) {
        const Vector3 scale = t.lossyScale();
        if (b.ownScaleKnown && scale == b.ownScale) return;
        std::vector<PhysicsProxy*> rescaled;
        for (PhysicsProxy* p : b.solids)
            if (!p->watched && !(p->scale == scale)) rescaled.push_back(p);
        for (PhysicsProxy* p : rescaled)
            RefreshProxy(*p);
        b.ownScale = scale;
        b.ownScaleKnown = true;
    }

    void Detach(PhysicsProxy& p, bool rebuild = true) {
        if (p.orphan) {
            // From the back: a collider usually leaves right after its body made it an orphan.
            auto it = std::find(orphans.rbegin(), orphans.rend(), &p);
            if (it != orphans.rend()) orphans.erase(std::next(it).base());
            p.orphan = false;
        }
        RemoveStandalone(p);
        if (PhysicsBody* b = p.body) {
            std::erase(b->triggers, &p);
            const size_t before = b->solids.size();
            std::erase(b->solids, &p);
            SolidsChanged(*b);
            if (rebuild && before != b->solids.size()) RebuildBody(*b);
        }
        p.body = nullptr;
    }

    void ApplyGravity(PhysicsBody& b) {
        const bool on = b.rb->useGravity() && !b.kinematic;
        b.body->setGravity(on ? ToBt(gravity) : btVector3(0, 0, 0));
    }

    // Brings the Bullet body up to date with its colliders and settings, at its transform's pose. A body
    // already in the world is changed in place.
    void RebuildBody(PhysicsBody& b) {
        if (b.joining) return;  // built once, when it joins
        const Rigidbody& rb = *b.rb;
        btRigidBody& body = *b.body;
        std::unique_ptr<btCompoundShape> compound;
        btCollisionShape* shape = &b.empty;
        b.offset = btTransform::getIdentity();
        if (b.solids.size() == 1) {
            shape = b.solids[0]->shape.get();
            b.offset = b.solids[0]->local;
        } else if (b.solids.size() > 1) {
            compound = std::make_unique<btCompoundShape>();
            for (PhysicsProxy* p : b.solids)
                compound->addChildShape(p->local, p->shape.get());
            shape = compound.get();
        }
        b.offsetInverse = b.offset.inverse();
        const bool newShape = shape != body.getCollisionShape() || compound || b.compound;
        // Without solids it meets nothing: it leaves Bullet's world (and joins again once it has one).
        const bool hollow = shape == &b.empty;
        if (hollow && b.inBullet) {
            world().removeRigidBody(&body);
            b.inBullet = false;
        }
        body.setCollisionShape(shape);
        // The pairs' collision algorithms were chosen for the old shape (and may point into it).
        if (b.inBullet && newShape)
            world().getPairCache()->cleanProxyFromPairs(body.getBroadphaseHandle(), &bullet->dispatcher);
        b.compound = std::move(compound);
        const uint32_t c = rb.constraints();
        const btVector3 linear(c & kFreezePositionX ? 0 : 1, c & kFreezePositionY ? 0 : 1,
                               c & kFreezePositionZ ? 0 : 1);
        const btVector3 angular(c & kFreezeRotationX ? 0 : 1, c & kFreezeRotationY ? 0 : 1,
                                c & kFreezeRotationZ ? 0 : 1);
        if (b.kinematic) {
            body.setMassProps(0, btVector3(0, 0, 0));
            body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        } else {
            btVector3 inertia(1, 1, 1);
            if (shape != &b.empty) shape->calculateLocalInertia(rb.mass(), inertia);
            body.setMassProps(rb.mass(), inertia);
            body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        }
        body.setLinearFactor(linear);
        body.setAngularFactor(angular);
        // A body that cannot turn keeps a zero spin, for which the gyroscopic term is zero: skip computing
        // it.
        const int gyro = BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;
        body.setFlags(angular.isZero() ? body.getFlags() & ~gyro : body.getFlags() | gyro);
        b.turns = !angular.isZero();
        body.updateInertiaTensor();
        body.setFriction(rb.friction());
        body.setDamping(0, 0);  // drag is ours: Bullet's damping rule is not the phone engine's
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        // Sleeping bodies would ignore the velocities the game sets.
        body.forceActivationState(DISABLE_DEACTIVATION);
        const Transform& t = rb.transform();
        b.position = t.position();
        b.rotation = t.rotation();
        b.poseVersion = t.poseVersion();
        const btTransform pose = Pose(b.position, b.rotation) * b.offset;
        body.setWorldTransform(pose);
        body.setInterpolationWorldTransform(pose);
        b.motion.target = pose;
        b.stillStep = 0;
        b.velocityLive = 2;
        body.setLinearVelocity(b.kinematic ? btVector3(0, 0, 0) : ToBt(rb.mVelocity));
        body.setAngularVelocity(b.kinematic ? btVector3(0, 0, 0) : ToBt(rb.mAngularVelocity));
        if (b.inBullet) {
            world().updateSingleAabb(&body);
        } else {
            b.layer = rb.gameObject().layer();
            body.setUserIndex(kBodyTag);
            body.setUserPointer(&b);
            if (!hollow) {
                world().AddBody(body);
                b.inBullet = true;
            }
        }
        ApplyGravity(b);
        MarkRestless(b);
    }

    // Leaves and joins the broadphase again, so that its pairs are filtered anew (layer changes).
    void Readd(btCollisionObject& obj) {
        world().removeCollisionObject(&obj);
        if (auto* body = btRigidBody::upcast(&obj))
            world().AddBody(*body);
        else
            world().addCollisionObject(&obj);
    }

    // --- bookkeeping between steps ---------------------------------------------------------------------

    void Flush() {
        if (!joining.empty()) {
            for (PhysicsBody* b : joining) {
                b->joining = false;
                RebuildBody(*b);
            }
            joining.clear();
        }
        if (holes) {
            std::erase_if(proxies, [](const auto& p) { return !p; });
            std::erase_if(bodies, [](const auto& b) { return !b; });
            for (size_t i = 0; i < proxies.size(); ++i)
                proxies[i]->slot = i;
            for (size_t i = 0; i < bodies.size(); ++i)
                bodies[i]->slot = i;
            holes = false;
        }
        if (!orphans.empty()) {
            std::vector<PhysicsProxy*> pending;
            pending.swap(orphans);
            std::sort(pending.begin(), pending.end(),
                      [](const PhysicsProxy* a, const PhysicsProxy* b) { return a->slot < b->slot; });
            std::vector<PhysicsBody*> touched;
            for (PhysicsProxy* p : pending) {
                PhysicsBody* body = FindBody(*p->collider);
                Attach(*p, body, false);
                if (body && !p->trigger && std::find(touched.begin(), touched.end(), body) == touched.end())
                    touched.push_back(body);
            }
            for (PhysicsBody* b : touched)
                RebuildBody(*b);
        }
        if (matrixDirty) {
            // Pairs already found were filtered with the old matrix: join again so that they are re-filtered.
            for (auto& p : proxies)
                if (p && p->object) Readd(*p->object);
            for (auto& b : bodies)
                if (b && b->inBullet) Readd(*b->body);
            matrixDirty = false;
        }
    }

    // --- which bodies a step looks at ----------------------------------------------------------------

    void WatchBody(PhysicsBody& b) {
        Transform& t = *b.transform;
        uint32_t tag = t.poseWatch();
        if (tag == 0) {
            if (freeWatches.empty()) {
                watches.emplace_back();
                tag = static_cast<uint32_t>(watches.size());
            } else {
                tag = freeWatches.back();
                freeWatches.pop_back();
            }
            t.SetPoseWatch(tag);
        }
        watches[tag - 1].push_back(&b);
    }

    void UnwatchBody(PhysicsBody& b) {
        Transform& t = *b.transform;
        const uint32_t tag = t.poseWatch();
        assert(tag != 0);
        auto& mine = watches[tag - 1];
        std::erase(mine, &b);
        if (!mine.empty()) return;
        t.SetPoseWatch(0);
        freeWatches.push_back(tag);
    }

    // A body that has work in a step even if nobody moved it: a dynamic body (its velocity, drag and
    // integration), one with something queued, a kinematic one whose velocity is still settling, and one
    // outside Bullet that has not rested a whole step yet.
    static bool Restless(const PhysicsBody& b) {
        return !b.kinematic || b.queued || b.velocityLive > 0 || (!b.inBullet && b.stillStep == 0);
    }

    void MarkRestless(PhysicsBody& b) {
        if (b.restless) return;
        b.restless = true;
        restless.push_back(&b);
    }

    // The bodies a step looks at: the restless ones and those whose transform changed, in slot order,
    // so that Bullet sees them in the same order as in a walk over all bodies.
    void GatherVisits() {
        visit.clear();
        ++visitStamp;
        auto add = [&](PhysicsBody* b) {
            if (b->visitStamp == visitStamp) return;
            b->visitStamp = visitStamp;
            visit.push_back(b);
        };
        for (PhysicsBody* b : restless)
            add(b);
        for (Transform* t : changed)
            if (t && t->poseWatch() != 0)
                for (PhysicsBody* b : watches[t->poseWatch() - 1])
                    add(b);
        // By slot, read once each: comparing through the pointers would touch every body again and again.
        visitOrder.clear();
        for (PhysicsBody* b : visit)
            visitOrder.emplace_back(b->slot, b);
        std::sort(visitOrder.begin(), visitOrder.end(),
                  [](const auto& x, const auto& y) { return x.first < y.first; });
        for (size_t i = 0; i < visit.size(); ++i)
            visit[i] = visitOrder[i].second;
    }

    // After a step's pull: the restless ones are those just visited that still are, and any marked since.
    void KeepRestless() {
        for (PhysicsBody* b : restless)
            b->restless = false;
        restless.clear();
        if (visitAll) {
            for (auto& owned : bodies)
                if (owned && !owned->joining && Restless(*owned)) MarkRestless(*owned);
        } else {
            for (PhysicsBody* b : visit)
                if (!b->joining && Restless(*b)) MarkRestless(*b);
        }
    }

    // Before a step: transforms moved by the game move their colliders and bodies; queued forces apply.
    void PushTransforms(float step) {
        // Layers rarely change: while none did, no object needs a look for it.
        const bool layers_kept = GameObject::layerChanges() == seenLayerChanges;
        seenLayerChanges = GameObject::layerChanges();
        watchScratch = watched;  // refreshing a proxy may change the list
        for (PhysicsProxy* each : watchScratch) {
            if (each->orphan) continue;
            PhysicsProxy& p = *each;
            const Transform& t = *p.transform;
            // Most colliders neither move, scale nor change layer between steps (bodies carry theirs).
            const bool same_layer = !p.object || layers_kept || p.collider->gameObject().layer() == p.layer;
            if (t.poseVersion() == p.poseVersion && same_layer) continue;
            if (!(t.lossyScale() == p.scale)) {
                RefreshProxy(p);
                p.poseVersion = kUnknownPose;
                continue;
            }
            if (!p.object) {
                p.poseVersion = t.poseVersion();
                continue;
            }
            if (!same_layer) {
                p.layer = p.collider->gameObject().layer();
                Readd(*p.object);
            }
            const Vector3 pos = t.position();
            const Quaternion rot = t.rotation();
            p.poseVersion = t.poseVersion();
            if (pos == p.position && rot == p.rotation) continue;
            p.position = pos;
            p.rotation = rot;
            p.object->setWorldTransform(Pose(pos, rot) *
                                        btTransform(btQuaternion::getIdentity(), ToBt(p.center)));
            // A step recomputes every bound itself; queries between steps need it now.
            if (step <= 0.0f) world().updateSingleAabb(p.object.get());
        }
        // Every body gets a look when layers changed, and when the step length changed: a body outside
        // Bullet rests only for a step of the length it stood still for.
        Transform::TakeWatchedChanges(changed);
        visitAll = !layers_kept || (step > 0.0f && step != pushStep);
        if (step > 0.0f) pushStep = step;
        if (visitAll) {
            for (auto& owned : bodies)
                if (owned && !owned->joining) PushBody(*owned, step, layers_kept);
        } else {
            GatherVisits();
            for (PhysicsBody* b : visit)
                if (!b->joining) PushBody(*b, step, layers_kept);
        }
        // A sync between steps leaves the next step to look at the same bodies again.
        if (step <= 0.0f) KeepRestless();
    }

    void PushBody(PhysicsBody& b, float step, bool layers_kept) {
        if (!layers_kept && b.object->layer() != b.layer) {
            b.layer = b.object->layer();
            if (b.inBullet) Readd(*b.body);
        }
        const Transform& t = *b.transform;
        const uint32_t version = t.poseVersion();
        // A kinematic body nobody moved has nothing to tell Bullet; outside Bullet it keeps its velocity
        // once it has rested for a step of this length.
        if (b.kinematic && version == b.poseVersion && !b.queued &&
            (b.inBullet || step <= 0.0f || b.stillStep == step))
            return;
        Rigidbody& rb = *b.rb;
        if (version != b.poseVersion) CheckOwnSolids(b, t);
        bool moved = false;
        if (version != b.poseVersion) {
            const Vector3 pos = t.position();
            const Quaternion rot = t.rotation();
            moved = !(pos == b.position && rot == b.rotation);
            b.position = pos;
            b.rotation = rot;
            b.poseVersion = t.poseVersion();
        }
        const Vector3 pos = b.position;
        const Quaternion rot = b.rotation;
        if (b.kinematic)
            PushKinematic(b, rb, pos, rot, moved, step);
        else
            PushDynamic(b, rb, pos, rot, moved, step);
        if (!b.inBullet && step > 0.0f) StepAlone(b, step);
    }

    void UpdateAabb(PhysicsBody& b) {
        if (b.inBullet) world().updateSingleAabb(b.body.get());
    }

    void PushKinematic(PhysicsBody& b, Rigidbody& rb, const Vector3& pos, const Quaternion& rot, bool moved,
                       float step) {
        const bool swept = rb.mMovePosition || rb.mMoveRotation;
        const btTransform target =
            Pose(rb.mMovePosition.value_or(pos), rb.mMoveRotation.value_or(rot)) * b.offset;
        rb.mPendingAcceleration = {};
        rb.mPendingVelocityChange = {};
        if (!moved && !swept) return;
        b.stillStep = 0;
        b.velocityLive = 2;
        const float jump = (target.getOrigin() - b.body->getWorldTransform().getOrigin()).length();
        if (step <= 0.0f || (!swept && jump > kTeleportDistance)) {
            b.body->setWorldTransform(target);
            b.body->setInterpolationWorldTransform(target);
            if (step <= 0.0f) UpdateAabb(b);
        }
        b.motion.target = target;
    }

    void PushDynamic(PhysicsBody& b, Rigidbody& rb, const Vector3& pos, const Quaternion& rot, bool moved,
                     float step) {
        btRigidBody& body = *b.body;
        if (moved || rb.mMovePosition || rb.mMoveRotation) {
            const btTransform pose =
                Pose(rb.mMovePosition.value_or(pos), rb.mMoveRotation.value_or(rot)) * b.offset;
            body.setWorldTransform(pose);
            body.setInterpolationWorldTransform(pose);
            if (step <= 0.0f) UpdateAabb(b);
            if (rb.mMoveRotation) b.turned = true;
            rb.mMovePosition.reset();
            rb.mMoveRotation.reset();
        }
        if (step <= 0.0f) return;
        const btVector3 linear = body.getLinearFactor();
        const btVector3 angular = body.getAngularFactor();
        Vector3 v = rb.mVelocity + rb.mPendingAcceleration * step + rb.mPendingVelocityChange;
        v *= 1.0f / (1.0f + rb.drag() * step);
        const Vector3 w = rb.mAngularVelocity * (1.0f / (1.0f + rb.angularDrag() * step));
        rb.mPendingAcceleration = {};
        rb.mPendingVelocityChange = {};
        body.setLinearVelocity(ToBt(v) * linear);
        body.setAngularVelocity(ToBt(w) * angular);
    }

    // After a step: dynamic bodies write their pose to their transform; the velocities are read back.
    void PullTransforms() {
        auto pull = [&](PhysicsBody& b) {
            if (b.joining) return;
            if (b.kinematic)
                PullKinematic(b);
            else
                PullDynamic(b);
        };
        if (visitAll) {
            for (auto& owned : bodies)
                if (owned) pull(*owned);
        } else {
            // A body left out of the push is neither dynamic nor queued nor settling: nothing to pull.
            for (PhysicsBody* b : visit)
                pull(*b);
        }
        KeepRestless();
    }

    void ReadVelocity(PhysicsBody& b, Rigidbody& rb) {
        rb.mVelocity = FromBt(b.bullet->getLinearVelocity());
        rb.mAngularVelocity = FromBt(b.bullet->getAngularVelocity());
        b.queued = false;
    }

    void PullDynamic(PhysicsBody& b) {
        Rigidbody& rb = *b.rb;
        ReadVelocity(b, rb);
        Transform& t = *b.transform;
        const btTransform& world = b.bullet->getWorldTransform();
        if (b.turns || b.turned) {
            const btTransform pose = world * b.offsetInverse;
            b.position = FromBt(pose.getOrigin());
            b.rotation = FromBt(pose.getRotation());
            t.SetPositionAndRotation(b.position, b.rotation);
            b.turned = false;
        } else {
            // Bullet cannot turn it: only where it went is news (its rotation would come back with
            // rounding only).
            b.position = FromBt(world * b.offsetInverse.getOrigin());
            t.SetPosition(b.position);
        }
        // Every write changes the version, so the pose just written need not be read back: the game's next
        // write shows as a new version.
        b.poseVersion = t.poseVersion();
    }

    // A kinematic body's velocity changes only around its moves; it follows its transform, apart from
    // MovePosition and MoveRotation, which land on the transform now.
    void PullKinematic(PhysicsBody& b) {
        if (!b.queued && b.velocityLive == 0) return;
        Rigidbody& rb = *b.rb;
        ReadVelocity(b, rb);
        if (b.velocityLive > 0) --b.velocityLive;
        if (!rb.mMovePosition && !rb.mMoveRotation) return;
        Transform& t = *b.transform;
        if (rb.mMovePosition) t.SetPosition(*rb.mMovePosition);
        if (rb.mMoveRotation) t.SetRotation(*rb.mMoveRotation);
        rb.mMovePosition.reset();
        rb.mMoveRotation.reset();
        Settle(b, t);
    }

    // Keeps what the transform reads back, so that rounding is not taken for a move by the game. Reading
    // it also makes the transform count the game's next write as a change of its poseVersion.
    static void Settle(PhysicsBody& b, const Transform& t) {
        b.position = t.position();
        b.rotation = t.rotation();
        b.poseVersion = t.poseVersion();
    }

    void CollectContacts() {
        contacts.Begin();
        btCollisionDispatcher& d = bullet->dispatcher;
        const int n = d.getNumManifolds();
        btPersistentManifold* const* manifolds = d.getInternalManifoldPointer();
        for (int i = 0; i < n; ++i) {
            const btPersistentManifold* m = manifolds[i];
            const int k = m->getNumContacts();
            if (k == 0) continue;
            int best = 0;
            for (int j = 1; j < k; ++j)
                if (m->getContactPoint(j).getDistance() < m->getContactPoint(best).getDistance()) best = j;
            const btManifoldPoint& pt = m->getContactPoint(best);
            const float distance = pt.getDistance();
            if (distance > kStayMargin) continue;
            const int pa = PartyOf(m->getBody0(), pt.m_index0);
            const int pb = PartyOf(m->getBody1(), pt.m_index1);
            if (pa < 0 || pb < 0 || pa == pb) continue;
            const Party& a = parties[static_cast<size_t>(pa)];
            const Party& b = parties[static_cast<size_t>(pb)];
            const Vector3 point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            contacts.Add(a.side, b.side, a.trigger || b.trigger, point, FromBt(pt.m_normalWorldOnB),
                         distance > 0.0f, i);
        }
    }

    void RefreshProxy(PhysicsProxy& p) {
        PhysicsBody* body = p.orphan ? nullptr : p.body;
        const bool wasOrphan = p.orphan;
        Detach(p);
        p.trigger = p.collider->isTrigger();
        parties[static_cast<size_t>(p.party)].trigger = p.trigger;
        BuildShape(p);
        if (wasOrphan) {
            p.orphan = true;
            orphans.push_back(&p);
        } else {
            Attach(p, body ? body : FindBody(*p.collider));
        }
    }

    void Reset() {
        // Components of a reset engine are gone already: drop the records without touching them.
        contacts.Clear();
        orphans.clear();
        watched.clear();
        watchScratch.clear();
        joining.clear();
        // The transforms went with their objects.
        watches.clear();
        freeWatches.clear();
        restless.clear();
        visit.clear();
        Transform::TakeWatchedChanges(changed);
        changed.clear();
        visitAll = true;
        pushStep = 0;
        parties.clear();
        freeParties.clear();
        bullet.reset();
        proxies.clear();
        bodies.clear();
        holes = false;
        matrixDirty = false;
        busy = false;
        proxyCount = 0;
        bodyCount = 0;
        gravity = kDefaultGravity;
        autoSimulation = true;
        queriesHitTriggers = true;
        bullet = std::make_unique<Bullet>(gravity);
    }
};

PhysicsWorld& PhysicsWorld::Get() {
    // Never destroyed: components may outlive static destruction order at exit.
    static PhysicsWorld* world = [] {
        auto* w = new PhysicsWorld();
        Engine::AddSystem(w);
        return w;
    }();
    return *world;
}

PhysicsWorld::PhysicsWorld() : mImpl(std::make_unique<Impl>()) {
    mImpl->bullet = std::make_unique<Bullet>(mImpl->gravity);
}

PhysicsWorld::~PhysicsWorld() = default;

bool PhysicsWorld::Full(const Component& what) const {
    // One broadphase handle each at most; a few spare for re-adding.
    if (mImpl->proxyCount + mImpl->bodyCount < kMaxWorldObjects - 8) return false;
    Log::Error("physics world full ({} objects): '{}' stays out of it", kMaxWorldObjects - 8,
               what.gameObject().name());
    return true;
}

void PhysicsWorld::AddCollider(Collider& collider) {
    Impl& w = *mImpl;
    if (collider.mProxy || Full(collider)) return;
    auto owned = std::make_unique<PhysicsProxy>();
    PhysicsProxy& p = *owned;
    p.collider = &collider;
    p.transform = &collider.transform();
    p.id = collider.GetInstanceID();
    p.slot = w.proxies.size();
    p.trigger = collider.isTrigger();
    w.JoinParties(p);
    w.BuildShape(p);
    collider.mProxy = &p;
    w.proxies.push_back(std::move(owned));
    ++w.proxyCount;
    w.Attach(p, w.FindBody(collider));
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    Impl& w = *mImpl;
    PhysicsProxy* p = collider.mProxy;
    if (!p) return;
    w.Detach(*p);
    w.Watch(*p, false);
    w.contacts.Forget(p->id);
    collider.mProxy = nullptr;
    w.LeaveParties(*p);
    w.proxies[p->slot].reset();
    w.holes = true;
    --w.proxyCount;
}

void PhysicsWorld::RefreshCollider(Collider& collider) {
    if (collider.mProxy) mImpl->RefreshProxy(*collider.mProxy);
}

void PhysicsWorld::AddBody(Rigidbody& rb) {
    Impl& w = *mImpl;
    if (rb.mBody || Full(rb)) return;
    auto owned = std::make_unique<PhysicsBody>();
    PhysicsBody& b = *owned;
    b.rb = &rb;
    b.object = &rb.gameObject();
    b.transform = &rb.transform();
    b.id = rb.GetInstanceID();
    b.slot = w.bodies.size();
    b.kinematic = rb.isKinematic();
    btRigidBody::btRigidBodyConstructionInfo info(rb.mass(), &b.motion, &b.empty);
    b.body = std::make_unique<btRigidBody>(info);
    b.bullet = b.body.get();
    rb.mBody = &b;
    w.bodies.push_back(std::move(owned));
    ++w.bodyCount;
    w.WatchBody(b);
    // Colliders below that now belong to this body leave their old owner (static, or an ancestor's body).
    std::vector<Collider*> colliders = rb.gameObject().GetComponentsInChildren<Collider>(false);
    for (Collider* c : colliders) {
        PhysicsProxy* p = c->mProxy;
        if (!p || w.FindBody(*c) != &b) continue;
        w.Detach(*p);
        w.Attach(*p, &b, false);
    }
    // Colliders enabled right after it (the rest of its object, when it is made or activated) attach
    // before it enters Bullet, so the body is built once.
    b.joining = true;
    w.joining.push_back(&b);
}

void PhysicsWorld::RemoveBody(Rigidbody& rb) {
    Impl& w = *mImpl;
    PhysicsBody* b = rb.mBody;
    if (!b) return;
    if (b->joining) {
        auto it = std::find(w.joining.rbegin(), w.joining.rend(), b);
        if (it != w.joining.rend()) w.joining.erase(std::next(it).base());
    }
    if (b->inBullet) w.world().removeRigidBody(b->body.get());
    b->inBullet = false;
    rb.mBody = nullptr;
    w.UnwatchBody(*b);
    if (b->restless) std::erase(w.restless, b);
    // Its colliders find their new owner at the next flush: usually they are about to leave too.
    std::vector<PhysicsProxy*> members = b->solids;
    members.insert(members.end(), b->triggers.begin(), b->triggers.end());
    for (PhysicsProxy* p : members) {
        w.RemoveStandalone(*p);
        p->body = nullptr;
        p->orphan = true;
        w.orphans.push_back(p);
    }
    b->solids.clear();
    b->triggers.clear();
    b->single = nullptr;
    w.bodies[b->slot].reset();
    w.holes = true;
    --w.bodyCount;
}

void PhysicsWorld::RefreshBody(Rigidbody& rb) {
    Impl& w = *mImpl;
    PhysicsBody* b = rb.mBody;
    if (!b) return;
    b->kinematic = rb.isKinematic();
    w.RebuildBody(*b);
}

void PhysicsWorld::BodyQueued(Rigidbody& rb) {
    if (!rb.mBody) return;
    rb.mBody->queued = true;
    mImpl->MarkRestless(*rb.mBody);
}

Rigidbody* PhysicsWorld::AttachedBody(const Collider& collider) const {
    const PhysicsProxy* p = collider.mProxy;
    if (!p) return nullptr;
    const PhysicsBody* b = p->orphan ? mImpl->FindBody(collider) : p->body;
    return b ? b->rb : nullptr;
}

bool PhysicsWorld::HasSolids(const Rigidbody& body) const {
    const PhysicsBody* b = body.mBody;
    if (!b) return false;
    // `single` sits on the body's first cache line, the list further on: agents ask every step.
    if (b->single || !b->solids.empty()) return true;
    // Colliders waiting to re-attach count as theirs if they will come back to this body.
    return std::any_of(mImpl->orphans.begin(), mImpl->orphans.end(), [&](const PhysicsProxy* p) {
        return !p->trigger && mImpl->FindBody(*p->collider) == b;
    });
}

void PhysicsWorld::Simulate(float step) {
    Impl& w = *mImpl;
    if (!(step > 0.0f)) {
        Log::Error("Physics::Simulate({}): the step must be > 0", step);
        return;
    }
    if (w.busy) {
        Log::Error("Physics::Simulate called from a contact callback: ignored");
        return;
    }
    w.busy = true;
    w.Flush();
    w.PushTransforms(step);
    const double before = w.stepClock ? w.stepClock() : 0;
    w.world().stepSimulation(step, 0, step);
    if (w.stepClock) w.bulletSeconds += w.stepClock() - before;
    w.PullTransforms();
    w.CollectContacts();
    w.contacts.Finish();
    w.busy = false;
}

void PhysicsWorld::SyncTransforms() {
    mImpl->Flush();
    mImpl->PushTransforms(0.0f);
}

void PhysicsWorld::SetGravity(const Vector3& g) {
    mImpl->gravity = g;
    mImpl->world().setGravity(ToBt(g));
    for (auto& b : mImpl->bodies)
        if (b && !b->joining) mImpl->ApplyGravity(*b);
}

bool PhysicsWorld::Raycast(const Ray& ray, float max_distance, uint32_t layer_mask, RaycastHit& hit,
                           bool triggers) {
    Impl& w = *mImpl;
    w.Flush();
    const float length = std::min(max_distance, kMaxRayLength);
    if (!(length > 0.0f) || ray.direction.sqrMagnitude() == 0.0f) return false;
    const btVector3 from = ToBt(ray.origin);
    const btVector3 to = ToBt(ray.origin + ray.direction * length);
    RayCallback cb(from, to, layer_mask, triggers);
    w.world().rayTest(from, to, cb);
    if (!cb.hasHit() || !cb.proxy) return false;
    hit.collider = cb.proxy->collider;
    hit.rigidbody = cb.proxy->body ? cb.proxy->body->rb : nullptr;
    hit.point = FromBt(cb.m_hitPointWorld);
    hit.normal = FromBt(cb.m_hitNormalWorld).normalized();
    hit.distance = cb.m_closestHitFraction * length;
    return true;
}

int PhysicsWorld::OverlapSphere(const Vector3& center, float radius, uint32_t layer_mask,
                                std::vector<Collider*>& out, bool triggers) {
    Impl& w = *mImpl;
    out.clear();
    if (!(radius > 0.0f)) return 0;
    w.Flush();
    Bullet& bt = *w.bullet;
    bt.querySphere.setUnscaledRadius(radius);
    bt.queryObject.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    OverlapCallback cb(&bt.queryObject, layer_mask, triggers, ++w.queryStamp, out);
    btVector3 lo, hi;
    bt.querySphere.getAabb(bt.queryObject.getWorldTransform(), lo, hi);
    SphereOverlap walk(w.world(), bt.queryObject, cb);
    w.world().getBroadphase()->aabbTest(lo, hi, walk);
    std::sort(out.begin(), out.end(),
              [](const Collider* a, const Collider* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    return static_cast<int>(out.size());
}

int PhysicsWorld::colliderCount() const {
    return mImpl->proxyCount;
}

int PhysicsWorld::bodyCount() const {
    return mImpl->bodyCount;
}

void PhysicsWorld::SetStepClock(double (*clock)()) {
    mImpl->stepClock = clock;
    mImpl->bulletSeconds = 0;
}
double PhysicsWorld::bulletSeconds() const {
    return mImpl->bulletSeconds;
}

void PhysicsWorld::FixedStep(float step) {
    if (mImpl->autoSimulation) Simulate(step);
}

void PhysicsWorld::OnEngineReset() {
    mImpl->Reset();
}

Vector3 PhysicsWorld::gravity() const {
    return mImpl->gravity;
}
bool PhysicsWorld::autoSimulation() const {
    return mImpl->autoSimulation;
}
void PhysicsWorld::SetAutoSimulation(bool on) {
    mImpl->autoSimulation = on;
}
bool PhysicsWorld::queriesHitTriggers() const {
    return mImpl->queriesHitTriggers;
}
void PhysicsWorld::SetQueriesHitTriggers(bool on) {
    mImpl->queriesHitTriggers = on;
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    auto& m = IgnoreMatrix();
    const uint32_t before = m[static_cast<size_t>(a)];
    if (ignore) {
        m[static_cast<size_t>(a)] |= LayerMask::Bit(b);
        m[static_cast<size_t>(b)] |= LayerMask::Bit(a);
    } else {
        m[static_cast<size_t>(a)] &= ~LayerMask::Bit(b);
        m[static_cast<size_t>(b)] &= ~LayerMask::Bit(a);
    }
    if (m[static_cast<size_t>(a)] != before) mImpl->matrixDirty = true;
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    return LayersIgnore(a, b);
}

}  // namespace platform
