/*
 * Builds physics components from JSON template data. Each builder refuses unknown fields, reads
 * the known ones into locals that start at their defaults, and adds the component only once
 * everything has passed, so a failed build leaves the object as it was. The readers share one
 * contract: a missing field succeeds and keeps the default, while a bad one fills `error` and
 * returns false, which stops the chain at the first problem.
 */
#include "platform/physics/PhysicsTemplates.h"

#include "platform/kernel/GameObject.h"
#include "platform/kernel/TemplateFactory.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <string_view>

namespace platform {
namespace {

using Json = nlohmann::json;

// Makes a misspelt field an error instead of a silently used default. "type" is accepted for every
// component. A field added to a builder must also go in its list here, or it is refused before its
// reader runs.
bool OnlyKnown(const Json& fields, std::initializer_list<std::string_view> known, std::string& error) {
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        if (it.key() == "type") continue;
        bool ok = false;
        for (std::string_view k : known)
            ok = ok || it.key() == k;
        if (!ok) {
            error = "unknown field \"" + it.key() + "\"";
            return false;
        }
    }
    return true;
}

// `out` changes only on success. The default `min` is so low that it works as no limit;
// `exclusive` shuts out the limit itself.
bool ReadFloat(const Json& fields, const char* key, float& out, std::string& error, float min = -1e30f,
               bool exclusive = false) {
    if (!fields.contains(key)) return true;
    const Json& v = fields[key];
    if (!v.is_number()) {
        error = std::string("\"") + key + "\" must be a number";
        return false;
    }
    const float f = v.get<float>();
    // With min 0, a mass of 0 fails because it is exclusive, giving \"mass\" must be > 0.0, while
    // a drag of 0 passes. The negated comparisons refuse NaN as well.
    if (exclusive ? !(f > min) : !(f >= min)) {
        error = std::string("\"") + key + "\" must be " + (exclusive ? "> " : ">= ") + Json(min).dump();
        return false;
    }
    out = f;
    return true;
}

bool ReadBool(const Json& fields, const char* key, bool& out, std::string& error) {
    if (!fields.contains(key)) return true;
    // Numbers do not count: 0 and 1 are refused.
    if (!fields[key].is_boolean()) {
        error = std::string("\"") + key + "\" must be true or false";
        return false;
    }
    out = fields[key].get<bool>();
    return true;
}

bool ReadVector(const Json& fields, const char* key, Vector3& out, std::string& error) {
    if (!fields.contains(key)) return true;
    const Json& v = fields[key];
    // The order matters: the elements may be indexed only once the value is known to be an array
    // of three.
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number()) {
        error = std::string("\"") + key + "\" must be [x, y, z]";
        return false;
    }
    out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    return true;
}

bool ReadConstraints(const Json& fields, uint32_t& out, std::string& error) {
    if (!fields.contains("constraints")) return true;
    const Json& v = fields["constraints"];
    static const std::pair<const char*, uint32_t> kNames[] = {{"None", kConstraintsNone},
                                                              {"FreezePositionX", kFreezePositionX},
                                                              {"FreezePositionY", kFreezePositionY},
                                                              {"FreezePositionZ", kFreezePositionZ},
                                                              {"FreezeRotationX", kFreezeRotationX},
                                                              {"FreezeRotationY", kFreezeRotationY},
                                                              {"FreezeRotationZ", kFreezeRotationZ},
                                                              {"FreezePosition", kFreezePosition},
                                                              {"FreezeRotation", kFreezeRotation},
                                                              {"FreezeAll", kFreezeAll}};
    if (!v.is_array()) {
        error = "\"constraints\" must be a list of names such as \"FreezeRotation\"";
        return false;
    }
    // Names are combined with OR, so their order and repeats do not matter: [\"FreezePositionX\",
    // \"FreezeRotationY\"] sets the bits of both. An empty list gives 0.
    uint32_t flags = 0;
    for (const Json& e : v) {
        bool found = false;
        // Names must match exactly, case included. The string test comes first because
        // get<std::string>() throws on other types; a number in the list thus ends as an unknown
        // constraint.
        for (const auto& [name, bits] : kNames)
            if (e.is_string() && e.get<std::string>() == name) {
                flags |= bits;
                found = true;
            }
        if (!found) {
            error = "unknown constraint " + e.dump();
            return false;
        }
    }
    // Written only after the whole list has passed, so one bad name applies none of them.
    out = flags;
    return true;
}

bool BuildRigidbody(const Json& f, GameObject& target, std::string& error) {
    if (!OnlyKnown(f, {"mass", "drag", "angularDrag", "friction", "useGravity", "isKinematic", "constraints"},
                   error))
        return false;
    // All of these are passed to the setters below, so an absent field gets the value given here
    // whatever the component itself starts with.
    float mass = 1.0f, drag = 0.0f, angular = 0.05f, friction = 0.5f;
    bool gravity = true, kinematic = false;
    uint32_t constraints = kConstraintsNone;
    if (!ReadFloat(f, "mass", mass, error, 0.0f, true) || !ReadFloat(f, "drag", drag, error, 0.0f) ||
        !ReadFloat(f, "angularDrag", angular, error, 0.0f) ||
        !ReadFloat(f, "friction", friction, error, 0.0f) || !ReadBool(f, "useGravity", gravity, error) ||
        !ReadBool(f, "isKinematic", kinematic, error) || !ReadConstraints(f, constraints, error))
        return false;
    // Nothing can be refused by the readers after this point, so no half-configured body is left
    // behind by bad data.
    Rigidbody& rb = target.AddComponent<Rigidbody>();
    rb.SetMass(mass);
    rb.SetDrag(drag);
    rb.SetAngularDrag(angular);
    rb.SetFriction(friction);
    rb.SetUseGravity(gravity);
    rb.SetIsKinematic(kinematic);
    rb.SetConstraints(constraints);
    return true;
}

// The settings every collider shares; read before the collider is added so that bad data adds nothing.
struct CommonFields {
    bool enabled = true;
    bool trigger = false;
    Vector3 center;
    // Stops at the first field that fails, so `error` describes that one.
    bool Read(const Json& f, std::string& error) {
        return ReadBool(f, "enabled", enabled, error) && ReadBool(f, "isTrigger", trigger, error) &&
               ReadVector(f, "center", center, error);
    }
    // Enabling or disabling comes last, once the centre and trigger flag are in place. Those two
    // setters return early when the value is unchanged, so defaults cause no rebuild.
    void Apply(Collider& c) const {
        c.SetCenter(center);
        c.SetIsTrigger(trigger);
        c.SetEnabled(enabled);
    }
};

bool BuildSphere(const Json& f, GameObject& target, std::string& error) {
    CommonFields common;
    float radius = 0.5f;
    if (!OnlyKnown(f, {"enabled", "isTrigger", "center", "radius"}, error) || !common.Read(f, error) ||
        !ReadFloat(f, "radius", radius, error, 0.0f, true))
        return false;
    auto& c = target.AddComponent<SphereCollider>();
    c.SetRadius(radius);
    common.Apply(c);
    return true;
}

bool BuildCapsule(const Json& f, GameObject& target, std::string& error) {
    CommonFields common;
    float radius = 0.5f, height = 2.0f;
    int direction = 1;
    // The limits match those of the CapsuleCollider setters: radius above 0, height 0 or more. Bad
    // data is thus reported through `error` here, where the setters would only log it and keep the
    // old value.
    if (!OnlyKnown(f, {"enabled", "isTrigger", "center", "radius", "height", "direction"}, error) ||
        !common.Read(f, error) || !ReadFloat(f, "radius", radius, error, 0.0f, true) ||
        !ReadFloat(f, "height", height, error, 0.0f))
        return false;
    if (f.contains("direction")) {
        // A number must be an integer, so 1.0 is refused. A letter becomes its distance from 'x':
        // \"x\" gives 0, \"y\" 1 and \"z\" 2.
        const Json& d = f["direction"];
        if (d.is_number_integer() && d.get<int>() >= 0 && d.get<int>() <= 2)
            direction = d.get<int>();
        else if (d == "x" || d == "y" || d == "z")
            direction = d.get<std::string>()[0] - 'x';
        else {
            error = "\"direction\" must be 0, 1, 2, \"x\", \"y\" or \"z\"";
            return false;
        }
    }
    auto& c = target.AddComponent<CapsuleCollider>();
    c.SetRadius(radius);
    c.SetHeight(height);
    c.SetDirection(direction);
    common.Apply(c);
    return true;
}

bool BuildBox(const Json& f, GameObject& target, std::string& error) {
    CommonFields common;
    Vector3 size = Vector3::one();
    if (!OnlyKnown(f, {"enabled", "isTrigger", "center", "size"}, error) || !common.Read(f, error) ||
        !ReadVector(f, "size", size, error))
        return false;
    // ReadVector checks only the form, so the range is checked here, before the collider is added:
    // [1, 0, 1] fails on y. An absent size passes as one on every axis.
    if (!(size.x > 0 && size.y > 0 && size.z > 0)) {
        error = "\"size\" must be > 0 on every axis";
        return false;
    }
    auto& c = target.AddComponent<BoxCollider>();
    c.SetSize(size);
    common.Apply(c);
    return true;
}

}  // namespace

// The names are the keys under which the factory finds each builder, so templates depend on their
// exact spelling.
void RegisterPhysicsTemplates() {
    TemplateFactory::RegisterComponent("Rigidbody", BuildRigidbody);
    TemplateFactory::RegisterComponent("SphereCollider", BuildSphere);
    TemplateFactory::RegisterComponent("CapsuleCollider", BuildCapsule);
    TemplateFactory::RegisterComponent("BoxCollider", BuildBox);
}

}  // namespace platform
