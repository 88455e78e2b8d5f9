/*
 * Reads models from the JSON files of a folder into one shared map and looks them up by name. Find
 * and Names load the default folder on first use; LoadFolder passes each file's text to Parse,
 * where Parser checks the fields, fills a Model and derives the values the file may leave out. The
 * first error in a file rejects that file alone and comes back as text with the place where it
 * occurred.
 */
#include "platform/render/ModelLibrary.h"

#include "platform/kernel/Log.h"
#include "platform/kernel/Paths.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace platform {
namespace {

using nlohmann::json;

// `loaded` is kept apart from the map being empty, so a folder that is missing or holds no models
// is not read again at each lookup.
struct Library {
    bool loaded = false;
    std::map<std::string, Model, std::less<>> models;
};

Library& Lib() {
    static Library lib;
    return lib;
}

// Named colours a part may use instead of a side's slot.
const std::map<std::string, Color, std::less<>>& NamedColors() {
    static const std::map<std::string, Color, std::less<>> colors = {
        {"skin", Color::FromRgb(0xf0c48e)},   {"dark", Color::FromRgb(0x2c2f38)},
        {"white", Color::FromRgb(0xf3f3f0)},  {"black", Color::FromRgb(0x17181c)},
        {"wood", Color::FromRgb(0x9c6b3c)},   {"metal", Color::FromRgb(0x9aa5b1)},
        {"gold", Color::FromRgb(0xf2c230)},   {"red", Color::FromRgb(0xd8322b)},
        {"green", Color::FromRgb(0x4caf50)},  {"purple", Color::FromRgb(0x8e44d8)},
        {"orange", Color::FromRgb(0xf08a24)}, {"eye", Color::FromRgb(0xfff7c2)},
        {"stone", Color::FromRgb(0x8a8378)},  {"leaf", Color::FromRgb(0x3f8f3a)},
        {"pink", Color::FromRgb(0xf28fb0)},
    };
    return colors;
}

// Takes exactly "#rrggbb", shifting in four bits per digit, so "#ff8000" gives 0xff8000. `out` is
// written only once all six digits are valid, so Slot can go on to the named colours with the
// part's colour untouched.
bool ParseHex(std::string_view text, Color& out) {
    if (text.size() != 7 || text[0] != '#') return false;
    unsigned value = 0;
    for (char c : text.substr(1)) {
        value <<= 4;
        if (c >= '0' && c <= '9')
            value |= static_cast<unsigned>(c - '0');
        else if (c >= 'a' && c <= 'f')
            value |= static_cast<unsigned>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            value |= static_cast<unsigned>(c - 'A' + 10);
        else
            return false;
    }
    out = Color::FromRgb(value);
    return true;
}

// A single number stands for all three axes: 0.5 reads as {0.5, 0.5, 0.5}. `out` is left alone on
// failure.
bool ReadVector(const json& j, Vector3& out) {
    if (j.is_number()) {
        const float s = j.get<float>();
        out = {s, s, s};
        return true;
    }
    if (!j.is_array() || j.size() != 3) return false;
    for (const auto& v : j)
        if (!v.is_number()) return false;
    out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
    return true;
}

// Checks and fills one model. It holds references to the caller's source name and error text, so
// it must not outlive them. Its methods stop at the first problem, and `where` grows on the way
// down into a path such as "/parts/2/size".
struct Parser {
    const std::string& source;
    std::string& error;

    // Returns false so that a caller can report and leave in one statement.
    bool Fail(const std::string& where, const std::string& what) {
        error = source + ": " + where + ": " + what;
        return false;
    }

    // The three side slots are tried first, then a hex colour, then the named colours. ParseHex
    // stores the colour as part of its test, so that branch only has to set the slot.
    bool Slot(const json& j, const std::string& where, ModelPart& part) {
        if (!j.is_string()) return Fail(where, "expected a slot name or #rrggbb");
        const std::string name = j.get<std::string>();
        if (name == "primary")
            part.slot = ColorSlot::Primary;
        else if (name == "secondary")
            part.slot = ColorSlot::Secondary;
        else if (name == "trim")
            part.slot = ColorSlot::Trim;
        else if (ParseHex(name, part.color))
            part.slot = ColorSlot::Fixed;
        else if (auto it = NamedColors().find(name); it != NamedColors().end()) {
            part.slot = ColorSlot::Fixed;
            part.color = it->second;
        } else {
            return Fail(where, "unknown slot '" + name + "'");
        }
        return true;
    }

    // Fields that are absent keep the defaults of ModelPart.
    bool Part(const json& j, const std::string& where, ModelPart& part) {
        if (!j.is_object()) return Fail(where, "expected an object");
        for (const auto& [key, value] : j.items()) {
            const std::string at = where + "/" + key;
            if (key == "shape") {
                const auto shape =
                    value.is_string() ? ParsePrimitiveShape(value.get<std::string>()) : std::nullopt;
                if (!shape) return Fail(at, "expected Box, Sphere, Capsule, Cylinder, Cone or Disc");
                part.shape = *shape;
            } else if (key == "role") {
                const auto role = value.is_string() ? ParsePoseRole(value.get<std::string>()) : std::nullopt;
                // A part cannot hang on Root, though the "joints" table does accept that role.
                if (!role || *role == PoseRole::Root) return Fail(at, "unknown role");
                part.role = *role;
            } else if (key == "position") {
                if (!ReadVector(value, part.position)) return Fail(at, "expected [x, y, z]");
            } else if (key == "rotation") {
                Vector3 e;
                if (!ReadVector(value, e)) return Fail(at, "expected Euler degrees [x, y, z]");
                part.rotation = Quaternion::Euler(e);
            } else if (key == "size") {
                // ReadVector must come first, as the comparisons test what it stored. Zero is
                // refused as well as negative sizes.
                if (!ReadVector(value, part.size) || part.size.x <= 0 || part.size.y <= 0 || part.size.z <= 0)
                    return Fail(at, "expected positive [x, y, z] or a positive number");
            } else if (key == "slot") {
                if (!Slot(value, at, part)) return false;
            } else if (key == "glow") {
                if (!value.is_number() || value.get<float>() < 0 || value.get<float>() > 1)
                    return Fail(at, "expected a number in [0, 1]");
                part.glow = value.get<float>();
            } else if (key == "minLevel" || key == "maxLevel") {
                if (!value.is_number_integer()) return Fail(at, "expected a level");
                (key == "minLevel" ? part.minLevel : part.maxLevel) = value.get<int>();
            } else if (key != "comment") {
                // A misspelt field is an error rather than being silently dropped; "comment" is
                // the one extra key let through, for notes in the file.
                return Fail(at, "unknown field");
            }
        }
        // Checked after the loop, because the two fields can come in either order and one may be
        // missing. Equal levels are allowed.
        if (part.minLevel > part.maxLevel) return Fail(where, "minLevel is above maxLevel");
        return true;
    }

    bool Attack(const json& j, const std::string& where, AttackStyle& out) {
        const auto style = j.is_string() ? ParseAttackStyle(j.get<std::string>()) : std::nullopt;
        if (!style) return Fail(where, "expected swing, throw, slam, leap, cast, lob or bite");
        out = *style;
        return true;
    }

    bool Number(const json& j, const std::string& where, float& out, float min_value) {
        // The minimum itself passes, so 0 is accepted for stride, bob and shadowRadius.
        if (!j.is_number() || j.get<float>() < min_value) return Fail(where, "expected a number");
        out = j.get<float>();
        return true;
    }

    // The type is written platform::Model because this method hides the plain name inside Parser.
    bool Model(const json& doc, platform::Model& m) {
        if (!doc.is_object()) return Fail("/", "expected an object");
        // Records which joints the file gives, so DefaultJoints does not overwrite them.
        std::array<bool, kPoseRoleCount> has_joint{};
        for (const auto& [key, value] : doc.items()) {
            const std::string at = "/" + key;
            if (key == "parts") {
                if (!value.is_array() || value.empty()) return Fail(at, "expected a list of parts");
                for (size_t i = 0; i < value.size(); ++i) {
                    ModelPart part;
                    if (!Part(value[i], at + "/" + std::to_string(i), part)) return false;
                    m.parts.push_back(part);
                }
            } else if (key == "joints") {
                if (!value.is_object()) return Fail(at, "expected { role: [x, y, z] }");
                for (const auto& [role_name, point] : value.items()) {
                    const auto role = ParsePoseRole(role_name);
                    if (!role) return Fail(at + "/" + role_name, "unknown role");
                    if (!ReadVector(point, m.joints[static_cast<size_t>(*role)]))
                        return Fail(at + "/" + role_name, "expected [x, y, z]");
                    has_joint[static_cast<size_t>(*role)] = true;
                }
            } else if (key == "attack") {
                if (!Attack(value, at, m.style.attack)) return false;
            } else if (key == "attack2") {
                if (!Attack(value, at, m.style.attack2)) return false;
            } else if (key == "stride") {
                if (!Number(value, at, m.style.stride, 0)) return false;
            } else if (key == "bob") {
                if (!Number(value, at, m.style.bob, 0)) return false;
            } else if (key == "shadowRadius") {
                if (!Number(value, at, m.shadowRadius, 0)) return false;
            } else if (key != "comment") {
                return Fail(at, "unknown field");
            }
        }
        // Reached when the "parts" key is missing; an empty list has already been refused above.
        if (m.parts.empty()) return Fail("/parts", "a model needs parts");
        // Needs the complete list of parts, so it has to wait until the loop has read the whole
        // document.
        DefaultJoints(m, has_joint);
        // A fallen figure rests on the thickest part of its body.
        float thickest = 0.0f;
        for (const ModelPart& p : m.parts)
            if (p.role == PoseRole::Body) thickest = std::max({thickest, p.size.x, p.size.z});
        // Half the thickness puts the body's middle that far above the ground: a body 0.45 wide
        // gives 0.225. A model without a Body part keeps the default.
        if (thickest > 0.0f) m.style.lying = thickest * 0.5f;
        m.boundingRadius = 0.0f;
        // Measured from the model's origin: the distance to the part's centre plus half the
        // diagonal of its size, which holds however the part is rotated. A part at height 0.5
        // sized 0.45 x 1 x 0.45 gives 0.5 + 0.593 = 1.093.
        for (const ModelPart& p : m.parts)
            m.boundingRadius = std::max(m.boundingRadius, p.position.magnitude() + p.size.magnitude() * 0.5f);
        return true;
    }

    // Limbs turn about their top end, the head and body about their bottom.
    static void DefaultJoints(platform::Model& m, const std::array<bool, kPoseRoleCount>& has_joint) {
        for (size_t r = 0; r < kPoseRoleCount; ++r) {
            const auto role = static_cast<PoseRole>(r);
            // A joint from the file wins. Root and Fixed get no derived joint.
            if (has_joint[r] || role == PoseRole::Root || role == PoseRole::Fixed) continue;
            // Several parts may share a role; the first in file order sets the joint, so
            // reordering parts can move it.
            const auto first = std::find_if(m.parts.begin(), m.parts.end(),
                                            [role](const ModelPart& p) { return p.role == role; });
            if (first == m.parts.end()) continue;
            // Half the part's height, turned with the part, so a tilted limb still gets its joint
            // at its own end.
            const Vector3 half = first->rotation * Vector3{0, first->size.y * 0.5f, 0};
            // Back pivots at its lower end too. Unrotated, a hanging part at height 1 with size
            // 0.6 turns about 1.3, while a head at height 1 with size 0.4 turns about 0.8.
            const bool hangs = role != PoseRole::Head && role != PoseRole::Body && role != PoseRole::Back;
            m.joints[r] = hangs ? first->position + half : first->position - half;
        }
    }
};

// LoadFolder sets `loaded` itself, even when it fails, so the folder is tried once and its
// problems are logged once, until Reset.
void EnsureLoaded() {
    Library& lib = Lib();
    if (lib.loaded) return;
    for (const std::string& problem : ModelLibrary::LoadFolder(Paths::DataRoot() + "/models"))
        Log::Error("ModelLibrary: {}", problem);
}

}  // namespace

// Both ends of a part's level range are included: levels 2 to 4 count at 2, 3 and 4.
size_t Model::TriangleCount(int level) const {
    size_t n = 0;
    for (const ModelPart& p : parts)
        if (level >= p.minLevel && level <= p.maxLevel) n += PrimitiveMesh::Get(p.shape).triangleCount();
    return n;
}

// The pointer leads into the shared map and stays good until LoadFolder or Reset empties it.
const Model* ModelLibrary::Find(const std::string& name) {
    EnsureLoaded();
    const auto it = Lib().models.find(name);
    return it == Lib().models.end() ? nullptr : &it->second;
}

// Built once by hand, without Parser, so the joint and bounding radius that parsing would derive
// are set here. The capsule is 1 high and centred at 0.5, which puts its lower end, and the Body
// joint, at height 0.
const Model& ModelLibrary::Missing() {
    static const Model missing = [] {
        Model m;
        m.name = "Missing";
        ModelPart body;
        body.shape = PrimitiveShape::Capsule;
        body.position = {0, 0.5f, 0};
        body.size = {0.45f, 1.0f, 0.45f};
        body.role = PoseRole::Body;
        m.parts.push_back(body);
        m.joints[static_cast<size_t>(PoseRole::Body)] = {0, 0, 0};
        m.boundingRadius = 1.0f;
        return m;
    }();
    return missing;
}

std::vector<std::string> ModelLibrary::Names() {
    EnsureLoaded();
    std::vector<std::string> out;
    // The map is ordered, so the names come out sorted.
    for (const auto& [name, model] : Lib().models)
        out.push_back(name);
    return out;
}

bool ModelLibrary::Parse(const std::string& text, const std::string& name, const std::string& source,
                         Model& out, std::string& error) {
    // The last argument turns exceptions off; bad text yields a discarded value instead, tested
    // next.
    const json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        error = source + ": not valid JSON";
        return false;
    }
    // Filled locally and moved out at the end, so a failed parse leaves the caller's model
    // unchanged.
    Model m;
    m.name = name;
    Parser parser{source, error};
    if (!parser.Model(doc, m)) return false;
    out = std::move(m);
    return true;
}

// Replaces the library rather than adding to it: the old models are dropped before the folder is
// opened, so they are gone even if it cannot be read. Files that fail are skipped and the rest
// still load.
std::vector<std::string> ModelLibrary::LoadFolder(const std::string& folder) {
    Library& lib = Lib();
    lib.loaded = true;
    lib.models.clear();
    std::vector<std::string> problems;
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    // If the folder cannot be opened, `ec` is set and the loop runs no times. Subfolders are not
    // entered, and the extension must be lower case.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    if (ec) {
        problems.push_back(folder + ": cannot read the folder (" + ec.message() + ")");
        return problems;
    }
    // Directory order is unspecified; sorting makes the list of problems come out the same on each
    // run.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        Model m;
        std::string error;
        // The name is the file name without its extension, so "tree.json" becomes "tree". When the
        // stream has failed Parse is not run and `error` stays empty, which is how the next line
        // tells an unreadable file from a bad one.
        if (!in || !Parse(text.str(), file.stem().string(), file.string(), m, error)) {
            problems.push_back(error.empty() ? file.string() + ": cannot read the file" : error);
            continue;
        }
        lib.models.emplace(m.name, std::move(m));
    }
    return problems;
}

// Clears `loaded` with the models, so the next Find or Names reads the default folder again.
// Pointers from Find dangle after this.
void ModelLibrary::Reset() {
    Lib() = Library{};
}

}  // namespace platform
