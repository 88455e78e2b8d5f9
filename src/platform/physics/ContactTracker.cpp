/*
 * Turns each step's touching pairs into enter and exit callbacks. Begin opens a new step number,
 * Add stamps known pairs with it and queues new ones, and Finish takes the unstamped pairs as
 * exits, merges the new ones into the sorted list and calls both sides. A collider that leaves the
 * world is only noted by Forget; its pairs go at the next Begin.
 */
#include "platform/physics/ContactTracker.h"

#include "platform/kernel/Contact.h"
#include "platform/kernel/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <iterator>

namespace platform {
namespace {

enum class Message { CollisionEnter, CollisionExit, TriggerEnter, TriggerExit };

void Send(GameObject& go, Message message, const Contact& contact) {
    // Indexed: a callback may add components to this object.
    for (size_t i = 0; i < go.components().size(); ++i) {
        Component* c = go.components()[i].get();
        // Components destroyed by an earlier callback, or not awake yet, are passed over.
        if (!c->IsAlive() || !c->awoken()) continue;
        switch (message) {
            case Message::CollisionEnter:
                c->OnCollisionEnter(contact);
                break;
            case Message::CollisionExit:
                c->OnCollisionExit(contact);
                break;
            case Message::TriggerEnter:
                c->OnTriggerEnter(contact);
                break;
            case Message::TriggerExit:
                c->OnTriggerExit(contact);
                break;
        }
        // The callback may have destroyed the object itself; the rest of its components then hear
        // nothing.
        if (!go.IsAlive()) return;
    }
}

Vector3 VelocityOf(const Collider& c) {
    const Rigidbody* body = c.attachedRigidbody();
    return body ? body->velocity() : Vector3{};
}

// Tells `self`'s side about `other`. Both must still be in the world: a collider disabled or destroyed by an
// earlier callback hears nothing more, and nobody hears about it.
void DeliverTo(Collider* self, Collider* other, Message message, const Vector3& point, const Vector3& normal,
               bool trigger) {
    if (!self || !other || !self->inWorld() || !other->inWorld()) return;
    Contact contact;
    contact.gameObject = Ref<GameObject>(&other->gameObject());
    contact.collider = Ref<Component>(other);
    contact.point = trigger ? other->worldCenter() : point;
    contact.normal = normal;
    // Seen from `self`: if it moves at 3 m/s along x and `other` is static, its contact says +3
    // and the other side's says -3. The world reads velocities back before Finish, so these are
    // the ones after the step.
    contact.relativeVelocity = VelocityOf(*self) - VelocityOf(*other);
    // Taken before the first Send, whose callbacks may remove the body, and held as a Ref so that
    // the object can be checked again afterwards.
    const Ref<GameObject> bodyObject(self->attachedRigidbody() ? &self->attachedRigidbody()->gameObject()
                                                               : nullptr);
    GameObject& own = self->gameObject();
    Send(own, message, contact);
    if (GameObject* b = bodyObject.get(); b && b != &own) Send(*b, message, contact);
}

}  // namespace

void ContactTracker::Begin() {
    // Before any pair of this step: a collider that left and came back since is a new partner.
    DropForgotten();
    mEnters.clear();
    // From here every stored pair counts as ended until Stay stamps it with this number.
    ++mStep;
}

void ContactTracker::Add(const Side& a, const Side& b, bool trigger, const Vector3& point,
                         const Vector3& normal_on_b, bool only_staying, int source) {
    Pair p;
    // The lower id goes first, so a pair has one key whichever way it is reported. With ids 9 and
    // 4 the sides swap to a = 4, b = 9, and the normal is negated to keep pointing from b towards
    // a.
    const bool swap = a.id > b.id;
    const Side& first = swap ? b : a;
    const Side& second = swap ? a : b;
    p.a = first.id;
    p.b = second.id;
    p.trigger = trigger;
    p.point = point;
    p.normal = swap ? -normal_on_b : normal_on_b;
    p.source = source;
    const size_t slot = static_cast<size_t>(source);
    if (source >= 0 && slot < mBySource.size()) {
        const size_t i = static_cast<size_t>(mBySource[slot]);
        // The slot is only a hint: it may hold -1, which becomes a huge index and fails the range
        // test, or the place of another pair, which fails the key test. Either way the search
        // below decides.
        if (i < mTouching.size() && mTouching[i].SameKey(p)) {
            Stay(mTouching[i], p);
            return;
        }
    }
    // The pair's entries, collision before trigger.
    Pair key = p;
    // false sorts before true, so the search lands on the first entry of these two colliders and
    // the loop sees both kinds.
    key.trigger = false;
    bool touched = false;
    for (auto it = std::lower_bound(mTouching.begin(), mTouching.end(), key);
         it != mTouching.end() && it->a == p.a && it->b == p.b; ++it) {
        touched = true;
        if (it->trigger != trigger) continue;
        const size_t i = static_cast<size_t>(it - mTouching.begin());
        Stay(*it, p);
        if (source >= 0) {
            if (slot >= mBySource.size()) mBySource.resize(slot + 1, -1);
            mBySource[slot] = static_cast<int>(i);
        }
        return;
    }
    // A pair that was a trigger and is now a collision 0.005 m apart gets through: `touched` is
    // set by the trigger entry, so the collision enters while the trigger entry, left unstamped,
    // exits.
    if (only_staying && !touched) return;
    p.colliderA = first.collider;
    p.colliderB = second.collider;
    p.seen = mStep;
    mEnters.push_back(p);
}

// Callbacks run by Finish can end up here, so the pair lists are left alone and the id only
// queued.
void ContactTracker::Forget(uint64_t collider_id) {
    mForgotten.push_back(collider_id);
}

void ContactTracker::DropForgotten() {
    if (mForgotten.empty()) return;
    std::sort(mForgotten.begin(), mForgotten.end());
    auto gone = [&](uint64_t id) { return std::binary_search(mForgotten.begin(), mForgotten.end(), id); };
    std::erase_if(mTouching, [&](const Pair& p) { return gone(p.a) || gone(p.b); });
    mForgotten.clear();
    // Erasing keeps the order but shifts positions, so the source slots must be written again.
    IndexSources();
}

void ContactTracker::Stay(Pair& pair, const Pair& now) const {
    // Still touching: an exit reports where it touched last.
    pair.seen = mStep;
    pair.point = now.point;
    pair.normal = now.normal;
    pair.source = now.source;
}

// Slots whose pair is gone keep their old index; the key test in Add rejects them.
void ContactTracker::IndexSources() {
    for (size_t i = 0; i < mTouching.size(); ++i) {
        const Pair& p = mTouching[i];
        if (p.source < 0) continue;
        const size_t slot = static_cast<size_t>(p.source);
        if (slot >= mBySource.size()) mBySource.resize(slot + 1, -1);
        mBySource[slot] = static_cast<int>(i);
    }
}

void ContactTracker::Finish() {
    mExits.clear();
    // Stay has stamped the pairs still touching; the others are copied out in key order while the
    // rest close up, still sorted.
    std::erase_if(mTouching, [&](const Pair& p) {
        if (p.seen == mStep) return false;
        mExits.push_back(p);
        return true;
    });
    if (!mEnters.empty()) {
        std::sort(mEnters.begin(), mEnters.end());
        // A new pair reported by two sources in one step was queued twice, as Add looks only in
        // mTouching; one enter is kept.
        mEnters.erase(std::unique(mEnters.begin(), mEnters.end(),
                                  [](const Pair& x, const Pair& y) { return x.SameKey(y); }),
                      mEnters.end());
        mMerged.clear();
        // Both lists are sorted and share no key, since Add queues only pairs it did not find, so
        // one linear pass keeps mTouching sorted and unique.
        std::merge(mTouching.begin(), mTouching.end(), mEnters.begin(), mEnters.end(),
                   std::back_inserter(mMerged));
        mTouching.swap(mMerged);
    }
    if (!mExits.empty() || !mEnters.empty()) IndexSources();
    // Exits first, so a pair that turned from a collision into a trigger ends one before starting the other.
    for (const Pair& p : mExits)
        Deliver(p, false);
    for (const Pair& p : mEnters)
        Deliver(p, true);
    mEnters.clear();
}

void ContactTracker::Deliver(const Pair& pair, bool enter) {
    const Message message = pair.trigger ? (enter ? Message::TriggerEnter : Message::TriggerExit)
                                         : (enter ? Message::CollisionEnter : Message::CollisionExit);
    DeliverTo(pair.colliderA.get(), pair.colliderB.get(), message, pair.point, pair.normal, pair.trigger);
    // The normal is flipped so that each side gets one pointing towards itself. The Refs are read
    // again, since the first side's callbacks may have removed either collider.
    DeliverTo(pair.colliderB.get(), pair.colliderA.get(), message, pair.point, -pair.normal, pair.trigger);
}

void ContactTracker::Clear() {
    mTouching.clear();
    mBySource.clear();
    mEnters.clear();
    mExits.clear();
    mMerged.clear();
    mForgotten.clear();
}

}  // namespace platform
