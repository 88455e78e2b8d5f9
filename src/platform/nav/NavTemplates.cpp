/*
 * Turns JSON template fields into nav components. Both builders check every field before they
 * touch the target, so an unknown name or a bad value ends with an error text and no component
 * added. Fields left out keep the defaults of the agent or of the build settings. Registration
 * ties each builder to the component name that templates use.
 */
#include "platform/nav/NavTemplates.h"

#include "platform/kernel/GameObject.h"
#include "platform/kernel/LayerMask.h"
#include "platform/kernel/TemplateFactory.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSurface.h"

#include <nlohmann/json.hpp>

namespace platform {
namespace {

using Json = nlohmann::json;

bool BuildAgent(const Json& f, GameObject& target, std::string& error) {
    static const char* kNumbers[] = {"speed", "acceleration", "angularSpeed", "stoppingDistance",
                                     "repathDistance"};
    for (auto it = f.begin(); it != f.end(); ++it) {
        const std::string& key = it.key();
        if (key == "type") continue;
        if (key == "updateRotation" || key == "enabled") {
            if (!it->is_boolean()) {
                error = "\"" + key + "\" must be true or false";
                return false;
            }
            continue;
        }
        bool number = false;
        for (const char* k : kNumbers)
            number = number || key == k;
        if (!number) {
            error = "unknown field \"" + key + "\"";
            return false;
        }
        // The type test comes first because get<float> throws on a string or a list.
        if (!it->is_number() || it->get<float>() < 0.0f) {
            error = "\"" + key + "\" must be a number >= 0";
            return false;
        }
    }
    auto& agent = target.AddComponent<NavMeshAgent>();
    // value() returns its second argument when the key is missing, so a field left out writes the
    // agent's own value back. It throws on a wrong type, which the loop above has already ruled
    // out.
    agent.SetSpeed(f.value("speed", agent.speed()));
    agent.SetAcceleration(f.value("acceleration", agent.acceleration()));
    agent.SetAngularSpeed(f.value("angularSpeed", agent.angularSpeed()));
    agent.SetStoppingDistance(f.value("stoppingDistance", agent.stoppingDistance()));
    agent.SetRepathDistance(f.value("repathDistance", agent.repathDistance()));
    agent.SetUpdateRotation(f.value("updateRotation", agent.updateRotation()));
    agent.SetEnabled(f.value("enabled", true));
    return true;
}

bool BuildSurface(const Json& f, GameObject& target, std::string& error) {
    NavMeshBuildSettings s;
    const std::pair<const char*, float*> numbers[] = {
        {"agentRadius", &s.agentRadius},     {"agentHeight", &s.agentHeight},
        {"agentMaxClimb", &s.agentMaxClimb}, {"agentMaxSlope", &s.agentMaxSlope},
        {"cellSize", &s.cellSize},           {"cellHeight", &s.cellHeight}};
    // Stays 0 when the list is missing or empty, and the surface then uses its own object's layer.
    uint32_t layers = 0;
    for (auto it = f.begin(); it != f.end(); ++it) {
        const std::string& key = it.key();
        if (key == "type") continue;
        if (key == "walkableLayers") {
            if (!it->is_array()) {
                error = "\"walkableLayers\" must be a list of layer names";
                return false;
            }
            for (const Json& name : *it) {
                // A value that is not a string gets -1 and so takes the same error path as an
                // unknown name; dump() prints it as JSON, with quotes around strings.
                const int layer = name.is_string() ? LayerMask::NameToLayer(name.get<std::string>()) : -1;
                if (layer < 0) {
                    error = "no layer named " + name.dump();
                    return false;
                }
                layers |= LayerMask::Bit(layer);
            }
            continue;
        }
        float* field = nullptr;
        for (const auto& [name, target_field] : numbers)
            if (key == name) field = target_field;
        if (!field) {
            error = "unknown field \"" + key + "\"";
            return false;
        }
        if (!it->is_number() || it->get<float>() < 0.0f) {
            error = "\"" + key + "\" must be a number >= 0";
            return false;
        }
        *field = it->get<float>();
    }
    // Zero passes the loop, as it may for agentRadius, agentMaxClimb and agentMaxSlope, but not
    // for these three. A tiny value such as 1e-50 is caught here too, since it becomes 0 as a
    // float.
    if (!(s.cellSize > 0.0f && s.cellHeight > 0.0f && s.agentHeight > 0.0f)) {
        error = "cellSize, cellHeight and agentHeight must be > 0";
        return false;
    }
    auto& surface = target.AddComponent<NavMeshSurface>();
    surface.settings = s;
    surface.walkableLayers = layers;
    return true;
}

}  // namespace

void RegisterNavTemplates() {
    TemplateFactory::RegisterComponent("NavMeshAgent", BuildAgent);
    TemplateFactory::RegisterComponent("NavMeshSurface", BuildSurface);
}

}  // namespace platform
