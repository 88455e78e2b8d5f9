#pragma once

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <string>

namespace platform {

class GameObject;

/// Builds templates from JSON. An object is
///   { "name": "...", "active": true, "layer": "Player", "tag": "...", "position": [x,y,z],
///     "rotation": [ex,ey,ez] (Euler degrees), "scale": [x,y,z] or s,
///     "components": [ { "type": "Rigidbody", ...fields }, ... ], "children": [ objects ] }
/// Component types are registered by the modules that define them. Errors name the file, the JSON
/// path of the offending entry and what is wrong.
class TemplateFactory {
public:
    /// Adds a component of this type to `target` from `fields`; returns false and sets `error` on bad data.
    using ComponentBuilder =
        std::function<bool(const nlohmann::json& fields, GameObject& target, std::string& error)>;

    static void RegisterComponent(const std::string& type, ComponentBuilder builder);
    static bool IsRegistered(const std::string& type);
    /// Builds the object tree described by `doc` in the template scene; nullptr with `error` set on failure
    /// ("<source>: <json path>: <what>"). Nothing is left behind on failure.
    static GameObject* Build(const nlohmann::json& doc, const std::string& source, std::string& error);
    /// Reads and builds a file.
    static GameObject* BuildFile(const std::string& file, std::string& error);
};

}  // namespace platform
