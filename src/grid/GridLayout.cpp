/*
 * Reads the board layout from JSON and checks it strictly before handing it over. Load fetches the
 * text and passes it to Parse, which goes through the markers, the tile and the slots in that
 * order and stops at the first problem. Errors name the source and the path of the entry. The
 * result is assembled in a local layout and moved to the caller only at the end, so a failed call
 * leaves the caller's layout as it was.
 */
#include "grid/GridLayout.h"

#include "platform/kernel/Paths.h"
#include "platform/storage/FileSystem.h"

#include <nlohmann/json.hpp>

#include <set>

namespace Vantor {
namespace {

using nlohmann::json;

// Accepts exactly three numbers, whole or fractional, and writes `out` only once all of them have
// passed.
bool ReadVector(const json& value, platform::Vector3& out) {
    if (!value.is_array() || value.size() != 3) return false;
    for (const auto& v : value)
        if (!v.is_number()) return false;
    out = {value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
    return true;
}

// Rejects misspelt members that would otherwise be ignored: "tiles" at the top level fails with
// "/tiles: unknown member".
bool OnlyMembers(const json& object, std::initializer_list<const char*> allowed, std::string& unknown) {
    for (const auto& [key, value] : object.items()) {
        bool known = false;
        for (const char* a : allowed)
            known = known || key == a;
        if (!known) {
            unknown = key;
            return false;
        }
    }
    return true;
}

}  // namespace

std::string GridLayout::DefaultFile() {
    return platform::Paths::DataRoot() + "/layouts/Grid.json";
}

bool GridLayout::Load(const std::string& file, GridLayout& out, std::string& error) {
    std::string text;
    if (platform::IoStatus status = platform::FileSystem::Real().ReadFile(file, text); !status) {
        error = file + ": " + status.message;
        return false;
    }
    return Parse(text, file, out, error);
}

bool GridLayout::Parse(const std::string& text, const std::string& source, GridLayout& out,
                       std::string& error) {
    // With exceptions turned off, malformed text yields a discarded value, which is tested below.
    const json doc = json::parse(text, nullptr, false);
    auto fail = [&](const std::string& where, const std::string& what) {
        error = source + ": " + where + ": " + what;
        return false;
    };
    if (doc.is_discarded() || !doc.is_object()) return fail("/", "not a JSON object");
    std::string unknown;
    if (!OnlyMembers(doc, {"markers", "tile", "slots"}, unknown))
        return fail("/" + unknown, "unknown member");

    GridLayout layout;
    // The contains test must come first, since reading a missing key of a const object is
    // undefined. Markers are optional, together and one by one.
    if (doc.contains("markers")) {
        const json& markers = doc["markers"];
        if (!markers.is_object()) return fail("/markers", "expected an object");
        if (!OnlyMembers(markers, {"locked", "unlocked", "selected"}, unknown))
            return fail("/markers/" + unknown, "unknown member");
        // Runs parallel to `names`: the same index must mean the same marker in both.
        std::string* targets[] = {&layout.mLockedSprite, &layout.mUnlockedSprite, &layout.mSelectedSprite};
        const char* names[] = {"locked", "unlocked", "selected"};
        for (int i = 0; i < 3; ++i) {
            if (!markers.contains(names[i])) continue;
            if (!markers[names[i]].is_string())
                return fail(std::string("/markers/") + names[i], "expected a text");
            *targets[i] = markers[names[i]].get<std::string>();
        }
    }
    // Without a "tile" entry the default size from GridLayout stays in force.
    if (doc.contains("tile")) {
        if (!ReadVector(doc["tile"], layout.mTileSize)) return fail("/tile", "expected [x, y, z]");
        if (layout.mTileSize.x <= 0 || layout.mTileSize.y <= 0 || layout.mTileSize.z <= 0)
            return fail("/tile", "every edge must be positive");
    }
    if (!doc.contains("slots") || !doc["slots"].is_array() || doc["slots"].empty())
        return fail("/slots", "expected a list of at least one slot");
    std::set<int> ids;
    for (size_t i = 0; i < doc["slots"].size(); ++i) {
        const json& slot = doc["slots"][i];
        const std::string where = "/slots/" + std::to_string(i);
        if (!slot.is_object()) return fail(where, "expected an object");
        if (!OnlyMembers(slot, {"id", "position"}, unknown))
            return fail(where + "/" + unknown, "unknown member");
        GridSlotLayout entry;
        // The range is checked as long long before the value is narrowed to int. An id written as
        // 101.0 is refused because it is not an integer in JSON.
        if (!slot.contains("id") || !slot["id"].is_number_integer() || slot["id"].get<long long>() <= 0 ||
            slot["id"].get<long long>() > 1000000)
            return fail(where + "/id", "expected a positive integer");
        entry.mGridID = slot["id"].get<int>();
        // The insert fails for an id seen before. Paths count from 0, so a repeat in the second
        // slot is reported at "/slots/1/id".
        if (!ids.insert(entry.mGridID).second)
            return fail(where + "/id", "slot id " + std::to_string(entry.mGridID) + " is used twice");
        if (!slot.contains("position") || !ReadVector(slot["position"], entry.mPosition))
            return fail(where + "/position", "expected [x, y, z]");
        // Appending in file order is what gives the slots their grid order.
        layout.mSlots.push_back(entry);
    }
    out = std::move(layout);
    return true;
}

}  // namespace Vantor
