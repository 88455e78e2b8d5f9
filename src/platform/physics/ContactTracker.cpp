#include "platform/physics/ContactTracker.h"

#include "platform/kernel/Contact.h"
#include "platform/kernel/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>

namespace platform {
namespace {

enum class Message { CollisionEnter, CollisionExit, TriggerEnter, TriggerExit };

void Send(GameObject& go, Message message, const Contact& contact) {
    // Indexed: a callback may add components to this object.
    for (size_t i = 0; i < go.components().size(); ++i) {
        Component* c = go.components()[i].get();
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
    contact.relativeVelocity = VelocityOf(*self) - VelocityOf(*other);
    const Ref<GameObject> bodyObject(self->attachedRigidbody() ? &self->attachedRigidbody()->gameObject()
                                                               : nullptr);
    GameObject& own = self->gameObject();
    Send(own, message, contact);
    if (GameObject* b = bodyObject.get(); b && b != &own) Send(*b, message, contact);
}

}  // namespace

void ContactTracker::Begin() {
    mCurrent.clear();
}

void ContactTracker::Add(Collider& a, Collider& b, bool trigger, const Vector3& point,
                         const Vector3& normal_on_b) {
    Pair p;
    const bool swap = a.GetInstanceID() > b.GetInstanceID();
    Collider& first = swap ? b : a;
    Collider& second = swap ? a : b;
    p.a = first.GetInstanceID();
    p.b = second.GetInstanceID();
    p.trigger = trigger;
    p.colliderA = Ref<Collider>(&first);
    p.colliderB = Ref<Collider>(&second);
    p.point = point;
    p.normal = swap ? -normal_on_b : normal_on_b;
    mCurrent.push_back(p);
}

bool ContactTracker::WasTouching(uint64_t collider_a, uint64_t collider_b) const {
    Pair key;
    key.a = std::min(collider_a, collider_b);
    key.b = std::max(collider_a, collider_b);
    auto it = std::lower_bound(mPrevious.begin(), mPrevious.end(), key);
    return it != mPrevious.end() && it->a == key.a && it->b == key.b;
}

void ContactTracker::Forget(uint64_t collider_id) {
    mForgotten.push_back(collider_id);
}

void ContactTracker::DropForgotten() {
    if (mForgotten.empty()) return;
    std::sort(mForgotten.begin(), mForgotten.end());
    auto gone = [&](uint64_t id) { return std::binary_search(mForgotten.begin(), mForgotten.end(), id); };
    std::erase_if(mPrevious, [&](const Pair& p) { return gone(p.a) || gone(p.b); });
    mForgotten.clear();
}

void ContactTracker::Finish() {
    DropForgotten();
    std::sort(mCurrent.begin(), mCurrent.end());
    mCurrent.erase(std::unique(mCurrent.begin(), mCurrent.end(),
                               [](const Pair& x, const Pair& y) { return x.SameKey(y); }),
                   mCurrent.end());
    mEnters.clear();
    mExits.clear();
    size_t i = 0, j = 0;
    while (i < mPrevious.size() || j < mCurrent.size()) {
        if (j == mCurrent.size() || (i < mPrevious.size() && mPrevious[i] < mCurrent[j])) {
            mExits.push_back(mPrevious[i++]);
        } else if (i == mPrevious.size() || mCurrent[j] < mPrevious[i]) {
            mEnters.push_back(mCurrent[j++]);
        } else {
            ++i;
            ++j;
        }
    }
    mPrevious.swap(mCurrent);
    mCurrent.clear();
    // Exits first, so a pair that turned from a collision into a trigger ends one before starting the other.
    for (const Pair& p : mExits)
        Deliver(p, false);
    for (const Pair& p : mEnters)
        Deliver(p, true);
}

void ContactTracker::Deliver(const Pair& pair, bool enter) {
    const Message message = pair.trigger ? (enter ? Message::TriggerEnter : Message::TriggerExit)
                                         : (enter ? Message::CollisionEnter : Message::CollisionExit);
    DeliverTo(pair.colliderA.get(), pair.colliderB.get(), message, pair.point, pair.normal, pair.trigger);
    DeliverTo(pair.colliderB.get(), pair.colliderA.get(), message, pair.point, -pair.normal, pair.trigger);
}

void ContactTracker::Clear() {
    mPrevious.clear();
    mCurrent.clear();
    mEnters.clear();
    mExits.clear();
    mForgotten.clear();
}

}  // namespace platform
