/*
 * Turns a JSON document into a tree of game objects. The walk is recursive and depth first: an
 * object is created under its parent, given its own settings, then its components, then its
 * children. Component types come from one registry shared by the process, so a type has to be
 * registered before a document using it is built. The first error ends the walk; its message
 * travels out through `error` while each level just returns false, and Build destroys the partial
 * tree from its root.
 */
#include "platform/kernel/TemplateFactory.h"

#include "platform/kernel/GameObject.h"
#include "platform/kernel/LayerMask.h"
#include "platform/kernel/SceneManager.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <sstream>

namespace platform {
namespace {

// The map is a function-local static, constructed on first use, so registrations made by static
// initializers in other source files work whatever order those run in.
std::map<std::string, TemplateFactory::ComponentBuilder>& Builders() {
    static std::map<std::string, TemplateFactory::ComponentBuilder> builders;
    return builders;
}

// Leaves `out` untouched on failure. With `allow_scalar`, a single number fills all three axes: 2
// becomes {2, 2, 2}.
bool ReadVec3(const nlohmann::json& v, Vector3& out, bool allow_scalar) {
    if (allow_scalar && v.is_number()) {
        const float s = v.get<float>();
        out = {s, s, s};
        return true;
    }
    if (!v.is_array() || v.size() != 3) return false;
    for (const auto& e : v)
        if (!e.is_number()) return false;
    out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    return true;
}

// Holds references to the caller's strings, so it must not outlive the Build call that made it.
struct Builder {
    const std::string& source;
    std::string& error;

    // Returns false in every case, so a check can report and leave in one statement. An empty
    // `where` means the root and is shown as "/"; a nested one reads like "a.json:
    // /children/0/tag: must be a string".
    bool Fail(const std::string& where, const std::string& what) {
        error = source + ": " + (where.empty() ? "/" : where) + ": " + what;
        return false;
    }

    bool Object(const nlohmann::json& doc, const std::string& where, Transform* parent, GameObject*& out) {
        if (!doc.is_object()) return Fail(where, "an object must be a JSON object");
        static const char* kKnown[] = {"name",     "active", "layer",      "tag",     "position",
                                       "rotation", "scale",  "components", "children"};
        // A misspelt key such as "postion" fails here instead of being silently ignored. This runs
        // before anything is created.
        for (auto it = doc.begin(); it != doc.end(); ++it) {
            bool known = false;
            for (const char* k : kKnown)
                known = known || it.key() == k;
            if (!known) return Fail(where, "unknown member \"" + it.key() + "\"");
        }
        std::string name = "GameObject";
        if (doc.contains("name")) {
            if (!doc["name"].is_string()) return Fail(where + "/name", "must be a string");
            name = doc["name"].get<std::string>();
        }
        GameObject* go = GameObject::Create(name, parent);
        // Handed out before the remaining checks, because Build needs the root pointer to destroy
        // the tree when a later check fails.
        out = go;
        if (doc.contains("active")) {
            if (!doc["active"].is_boolean()) return Fail(where + "/active", "must be true or false");
            go->SetActive(doc["active"].get<bool>());
        }
        if (doc.contains("layer")) {
            if (!doc["layer"].is_string()) return Fail(where + "/layer", "must be a layer name");
            const int layer = LayerMask::NameToLayer(doc["layer"].get<std::string>());
            if (layer < 0)
                return Fail(where + "/layer", "no layer named \"" + doc["layer"].get<std::string>() + "\"");
            go->SetLayer(layer);
        }
        if (doc.contains("tag")) {
            if (!doc["tag"].is_string()) return Fail(where + "/tag", "must be a string");
            go->SetTag(doc["tag"].get<std::string>());
        }
        // Shared by the three reads below. That leaves no stale values behind, since ReadVec3
        // either overwrites all three axes or the method returns.
        Vector3 v;
        if (doc.contains("position")) {
            if (!ReadVec3(doc["position"], v, false)) return Fail(where + "/position", "must be [x, y, z]");
            go->transform().SetLocalPosition(v);
        }
        if (doc.contains("rotation")) {
            if (!ReadVec3(doc["rotation"], v, false))
                return Fail(where + "/rotation", "must be [x, y, z] degrees");
            go->transform().SetLocalEulerAngles(v);
        }
        if (doc.contains("scale")) {
            if (!ReadVec3(doc["scale"], v, true))
                return Fail(where + "/scale", "must be [x, y, z] or a number");
            go->transform().SetLocalScale(v);
        }
        if (doc.contains("components")) {
            const auto& comps = doc["components"];
            if (!comps.is_array()) return Fail(where + "/components", "must be an array");
            // Builders run in array order, on an object whose name, layer, tag and local pose are
            // already set but whose children do not exist yet.
            for (size_t i = 0; i < comps.size(); ++i) {
                const std::string at = where + "/components/" + std::to_string(i);
                const auto& c = comps[i];
                if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                    return Fail(at, "a component needs a \"type\" string");
                const std::string type = c["type"].get<std::string>();
                auto it = Builders().find(type);
                if (it == Builders().end()) return Fail(at, "unknown component type \"" + type + "\"");
                std::string what;
                // The builder gets the whole entry, "type" included, and checks its own fields.
                // Its message is prefixed with the position and type, as in "/components/1
                // (Rigidbody)".
                if (!it->second(c, *go, what)) return Fail(at + " (" + type + ")", what);
            }
        }
        if (doc.contains("children")) {
            const auto& children = doc["children"];
            if (!children.is_array()) return Fail(where + "/children", "must be an array");
            for (size_t i = 0; i < children.size(); ++i) {
                GameObject* child = nullptr;
                // The nested call has already set `error` with the full path, so it is not touched
                // here. `child` needs no cleanup of its own because it hangs below the root.
                if (!Object(children[i], where + "/children/" + std::to_string(i), &go->transform(), child))
                    return false;
            }
        }
        return true;
    }
};

}  // namespace

void TemplateFactory::RegisterComponent(const std::string& type, ComponentBuilder builder) {
    // Registering a type again replaces its earlier builder.
    Builders()[type] = std::move(builder);
}

bool TemplateFactory::IsRegistered(const std::string& type) {
    return Builders().count(type) > 0;
}

GameObject* TemplateFactory::Build(const nlohmann::json& doc, const std::string& source, std::string& error) {
    // Every push needs its pop. The pop below comes before the result is tested, so a failed build
    // restores the previous creation scene too.
    SceneManager::PushCreationScene(SceneManager::TemplateScene());
    GameObject* root = nullptr;
    Builder b{source, error};
    const bool ok = b.Object(doc, "", nullptr, root);
    SceneManager::PopCreationScene();
    if (!ok) {
        // `root` is still null when the document failed before creation, for example on an unknown
        // member. `Object` here is the platform class, not Builder's method of the same name.
        if (root) Object::DestroyImmediate(root);
        return nullptr;
    }
    return root;
}

GameObject* TemplateFactory::BuildFile(const std::string& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file + ": cannot be read";
        return nullptr;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string text = buffer.str();
    // Drops a leading UTF-8 byte order mark. Searching backwards from position 0 tests only the
    // start of the text.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    // With exceptions turned off, malformed or empty text gives a discarded value instead of
    // throwing.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        error = file + ": not valid JSON";
        return nullptr;
    }
    return Build(doc, file, error);
}

}  // namespace platform
