/*
 * Turns controller JSON into AnimatorController objects and keeps one result per name. Load looks
 * in the library map first; on a miss it reads the file, parses the text and runs the Parser's
 * steps in the order parameters, states, default, transitions, because later sections refer by
 * name to entries the earlier ones stored. A step that finds a fault writes one message and
 * returns false, which ends the chain before a controller is built. Failures are kept in the
 * library like successes, so a bad file is not read again until Clear.
 */
#include "platform/anim/AnimatorControllerLoader.h"

#include "platform/kernel/Log.h"
#include "platform/kernel/Paths.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <sstream>

namespace platform {
namespace {

using json = nlohmann::json;

/// Walks one controller document; the first fault found is reported with its JSON path.
struct Parser {
    // Both refer to strings of the caller, so a Parser must not outlive the Parse call that
    // creates it.
    const std::string& source;
    std::string& error;
    // These lists are only appended to: speed parameters, conditions and transitions store indices
    // into them, and the controller takes them over in the same order.
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;

    // Returns false so that a caller can report and leave in one statement. An empty `where`
    // stands for the document root and is printed as "/"; a deeper fault reads like "Panel.json:
    // /states/0/length: must be more than 0".
    bool Fail(const std::string& where, const std::string& what) {
        error = source + ": " + (where.empty() ? "/" : where) + ": " + what;
        return false;
    }

    // Optional members are skipped when absent, so without this check a misspelt one would be
    // ignored without a word. Callers make sure the value is an object first, because it.key() is
    // valid only for object iterators.
    bool OnlyKnown(const json& object, const std::string& where, std::initializer_list<const char*> known) {
        for (auto it = object.begin(); it != object.end(); ++it) {
            const bool ok =
                std::any_of(known.begin(), known.end(), [&](const char* k) { return it.key() == k; });
            if (!ok) return Fail(where, "unknown member \"" + it.key() + "\"");
        }
        return true;
    }

    bool Name(const json& object, const std::string& where, std::string& out) {
        // The contains test has to come first, here and in the functions below: operator[] on a
        // const json has undefined behaviour for a missing key.
        if (!object.contains("name") || !object["name"].is_string() ||
            object["name"].get<std::string>().empty())
            return Fail(where + "/name", "a non-empty name is required");
        out = object["name"].get<std::string>();
        return true;
    }

    // An absent member leaves `out` untouched, so the default from the struct stands: a state
    // without "length" keeps 1. The minimum is inclusive, and a caller that must refuse the
    // minimum itself has to test for it afterwards.
    bool Number(const json& object, const char* key, const std::string& where, float& out, float min) {
        if (!object.contains(key)) return true;
        const json& v = object[key];
        if (!v.is_number()) return Fail(where + "/" + key, "must be a number");
        out = v.get<float>();
        if (out < min) return Fail(where + "/" + key, "must be at least " + std::to_string(min));
        return true;
    }

    bool Bool(const json& object, const char* key, const std::string& where, bool& out) {
        if (!object.contains(key)) return true;
        if (!object[key].is_boolean()) return Fail(where + "/" + key, "must be true or false");
        out = object[key].get<bool>();
        return true;
    }

    int FindParameter(const std::string& name) const {
        for (size_t i = 0; i < parameters.size(); ++i)
            if (parameters[i].name == name) return static_cast<int>(i);
        return -1;
    }

    int FindState(const std::string& name) const {
        for (size_t i = 0; i < states.size(); ++i)
            if (states[i].name == name) return static_cast<int>(i);
        return -1;
    }

    // Has to run before States and Transitions, which turn parameter names into indices through
    // FindParameter. The section may be missing; a speed parameter or condition then finds no name
    // to match.
    bool Parameters(const json& doc) {
        if (!doc.contains("parameters")) return true;
        const json& list = doc["parameters"];
        if (!list.is_array()) return Fail("/parameters", "must be an array");
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string at = "/parameters/" + std::to_string(i);
            const json& p = list[i];
            if (!p.is_object()) return Fail(at, "a parameter must be an object");
            if (!OnlyKnown(p, at, {"name", "type", "default"})) return false;
            AnimatorParameter param;
            if (!Name(p, at, param.name)) return false;
            if (FindParameter(param.name) >= 0)
                return Fail(at + "/name", "\"" + param.name + "\" is declared twice");
            // A missing or non-string type becomes "", matches no branch below and is reported by
            // the last one.
            const std::string type =
                p.contains("type") && p["type"].is_string() ? p["type"].get<std::string>() : "";
            const bool hasDefault = p.contains("default");
            // Null when no default is given, so the branches test hasDefault before they read a
            // value from it.
            const json def = hasDefault ? p["default"] : json();
            if (type == "trigger") {
                param.type = AnimatorParameterType::Trigger;
                if (hasDefault) return Fail(at + "/default", "a trigger has no default");
            } else if (type == "bool") {
                param.type = AnimatorParameterType::Bool;
                if (hasDefault && !def.is_boolean()) return Fail(at + "/default", "must be true or false");
                param.defaultValue.i = hasDefault && def.get<bool>() ? 1 : 0;
            } else if (type == "int") {
                param.type = AnimatorParameterType::Int;
                // A number written with a fraction, such as 2.0, is parsed as floating point and
                // refused here, even though its value is whole.
                if (hasDefault && !def.is_number_integer())
                    return Fail(at + "/default", "must be an integer");
                param.defaultValue.i = hasDefault ? def.get<int>() : 0;
            } else if (type == "float") {
                param.type = AnimatorParameterType::Float;
                if (hasDefault && !def.is_number()) return Fail(at + "/default", "must be a number");
                param.defaultValue.f = hasDefault ? def.get<float>() : 0.0f;
            } else {
                return Fail(at + "/type", "must be \"trigger\", \"bool\", \"int\" or \"float\"");
            }
            parameters.push_back(std::move(param));
        }
        return true;
    }

    // Both members of an event are required. Events are added to the state passed in, which States
    // stores only once the whole entry has passed.
    bool Events(const json& s, const std::string& at, AnimatorState& state) {
        if (!s.contains("events")) return true;
        const json& list = s["events"];
        if (!list.is_array()) return Fail(at + "/events", "must be an array");
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string where = at + "/events/" + std::to_string(i);
            const json& e = list[i];
            if (!e.is_object()) return Fail(where, "an event must be an object");
            if (!OnlyKnown(e, where, {"time", "handler"})) return false;
            AnimatorEvent event;
            if (!e.contains("time") || !e["time"].is_number())
                return Fail(where + "/time", "a number is required");
            event.time = e["time"].get<float>();
            if (event.time < 0.0f || event.time > 1.0f)
                return Fail(where + "/time", "must be between 0 and 1");
            if (!e.contains("handler") || !e["handler"].is_string() ||
                e["handler"].get<std::string>().empty())
                return Fail(where + "/handler", "a handler name is required");
            event.handler = e["handler"].get<std::string>();
            state.events.push_back(std::move(event));
        }
        // The file may list events in any order, but AnimatorState promises them sorted by time.
        // The stable sort keeps events at the same time in file order: A at 0.5, B at 0.2, C at
        // 0.5 become B, A, C.
        std::stable_sort(state.events.begin(), state.events.end(),
                         [](const AnimatorEvent& a, const AnimatorEvent& b) { return a.time < b.time; });
        return true;
    }

    // Unlike events, keys are not sorted here: one earlier than its predecessor is a fault. Equal
    // times pass, so [0, 0], [0.5, 0], [0.5, 1] is accepted and makes a jump at 0.5.
    bool Curve(const json& v, const std::string& where, AnimatorCurve& out) {
        if (!v.is_array() || v.empty()) return Fail(where, "must be a non-empty array of [time, value] keys");
        for (size_t i = 0; i < v.size(); ++i) {
            const json& k = v[i];
            const std::string at = where + "/" + std::to_string(i);
            // The size is tested before k[0] and k[1] are read, so a short key is reported instead
            // of being indexed past its end.
            if (!k.is_array() || k.size() != 2 || !k[0].is_number() || !k[1].is_number())
                return Fail(at, "a key must be [time, value]");
            const AnimatorCurve::Key key{k[0].get<float>(), k[1].get<float>()};
            if (key.time < 0.0f || key.time > 1.0f) return Fail(at, "the time must be between 0 and 1");
            if (!out.keys.empty() && key.time < out.keys.back().time)
                return Fail(at, "keys must rise in time");
            out.keys.push_back(key);
        }
        return true;
    }

    // A curve that is left out stays without keys, while one that is given must have at least one.
    // AnimatorCurve::empty() therefore tells whether the state drives that value.
    bool Curves(const json& s, const std::string& at, AnimatorState& state) {
        if (!s.contains("curves")) return true;
        const json& c = s["curves"];
        const std::string where = at + "/curves";
        if (!c.is_object()) return Fail(where, "must be an object");
        if (!OnlyKnown(c, where, {"scale", "alpha"})) return false;
        if (c.contains("scale") && !Curve(c["scale"], where + "/scale", state.scale)) return false;
        if (c.contains("alpha") && !Curve(c["alpha"], where + "/alpha", state.alpha)) return false;
        return true;
    }

    // At least one state is required because the controller needs a valid default state, which is
    // index 0 when the document names none.
    bool States(const json& doc) {
        if (!doc.contains("states") || !doc["states"].is_array() || doc["states"].empty())
            return Fail("/states", "a non-empty array of states is required");
        const json& list = doc["states"];
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string at = "/states/" + std::to_string(i);
            const json& s = list[i];
            if (!s.is_object()) return Fail(at, "a state must be an object");
            if (!OnlyKnown(s, at, {"name", "length", "loop", "speed", "speedParameter", "events", "curves"}))
                return false;
            AnimatorState state;
            if (!Name(s, at, state.name)) return false;
            // Sources reads "any" as kAnyState and Transitions reads "exit" as kExit before
            // looking for a state, so a state with such a name could not be reached by every
            // reference to it.
            if (state.name == "any" || state.name == "exit")
                return Fail(at + "/name", "\"" + state.name + "\" is reserved for transitions");
            // The state is stored at the end of the loop body, so this search sees only earlier
            // entries. A second state with the same name would never be found, since FindState
            // returns the first match.
            if (FindState(state.name) >= 0)
                return Fail(at + "/name", "\"" + state.name + "\" is declared twice");
            if (!Number(s, "length", at, state.length, 0.0f) || !Number(s, "speed", at, state.speed, 0.0f) ||
                !Bool(s, "loop", at, state.loop))
                return false;
            // Number lets 0 through, so the length needs this stricter test. A speed of 0 is
            // accepted.
            if (state.length <= 0.0f) return Fail(at + "/length", "must be more than 0");
            if (s.contains("speedParameter")) {
                const json& p = s["speedParameter"];
                // A value that is not a string gets -1 as well, so it shares the message with
                // unknown names. The index is tested before it is used as a subscript.
                const int index = p.is_string() ? FindParameter(p.get<std::string>()) : -1;
                if (index < 0 || parameters[static_cast<size_t>(index)].type != AnimatorParameterType::Float)
                    return Fail(at + "/speedParameter", "must name a float parameter");
                state.speedParameter = index;
            }
            if (!Events(s, at, state) || !Curves(s, at, state)) return false;
            states.push_back(std::move(state));
        }
        return true;
    }

    // The parameter is resolved first because its type decides which modes and which kind of value
    // are allowed. `onFloat` is not set here; the AnimatorController constructor fills it in.
    bool Condition(const json& c, const std::string& at, AnimatorCondition& out) {
        if (!c.is_object()) return Fail(at, "a condition must be an object");
        if (!OnlyKnown(c, at, {"parameter", "mode", "value"})) return false;
        const std::string name =
            c.contains("parameter") && c["parameter"].is_string() ? c["parameter"].get<std::string>() : "";
        // A missing or non-string parameter gives an empty name, which matches nothing because
        // Name refuses empty ones.
        out.parameter = FindParameter(name);
        if (out.parameter < 0) return Fail(at + "/parameter", "no parameter named \"" + name + "\"");
        const AnimatorParameterType type = parameters[static_cast<size_t>(out.parameter)].type;
        const std::string mode =
            c.contains("mode") && c["mode"].is_string() ? c["mode"].get<std::string>() : "";
        if (c.contains("mode") && !c["mode"].is_string()) return Fail(at + "/mode", "must be a string");
        const bool hasValue = c.contains("value");
        const json value = hasValue ? c["value"] : json();
        // Translates the mode text into out.mode. When the mode is optional and empty, out.mode
        // keeps what the caller set before the call; otherwise an unmatched text fails with the
        // allowed words, such as "must be one of greater, less".
        auto modeIs = [&](std::initializer_list<std::pair<const char*, AnimatorConditionMode>> allowed,
                          bool required) {
            if (mode.empty() && !required) return true;
            for (const auto& [text, m] : allowed) {
                if (mode == text) {
                    out.mode = m;
                    return true;
                }
            }
            std::string list;
            for (const auto& a : allowed)
                list += std::string(list.empty() ? "" : ", ") + a.first;
            return Fail(at + "/mode", "must be one of " + list);
        };
        switch (type) {
            case AnimatorParameterType::Trigger:
                if (c.contains("mode") || hasValue)
                    return Fail(at, "a trigger condition has no mode or value");
                out.mode = AnimatorConditionMode::Set;
                return true;
            case AnimatorParameterType::Bool:
                // Set before modeIs so that it serves as the default: a condition with only a
                // parameter and the value true tests for equality with 1.
                out.mode = AnimatorConditionMode::Equals;
                if (!modeIs({{"equals", AnimatorConditionMode::Equals},
                             {"notEqual", AnimatorConditionMode::NotEqual}},
                            false))
                    return false;
                if (!hasValue || !value.is_boolean()) return Fail(at + "/value", "must be true or false");
                out.value.i = value.get<bool>() ? 1 : 0;
                return true;
            case AnimatorParameterType::Int:
                out.mode = AnimatorConditionMode::Equals;
                if (!modeIs({{"equals", AnimatorConditionMode::Equals},
                             {"notEqual", AnimatorConditionMode::NotEqual},
                             {"greater", AnimatorConditionMode::Greater},
                             {"less", AnimatorConditionMode::Less}},
                            false))
                    return false;
                if (!hasValue || !value.is_number_integer()) return Fail(at + "/value", "must be an integer");
                out.value.i = value.get<int>();
                return true;
            case AnimatorParameterType::Float:
                // Floats have no equality mode here and so no default to fall back on; a condition
                // without a mode is refused.
                if (!modeIs(
                        {{"greater", AnimatorConditionMode::Greater}, {"less", AnimatorConditionMode::Less}},
                        true))
                    return false;
                if (!hasValue || !value.is_number()) return Fail(at + "/value", "must be a number");
                out.value.f = value.get<float>();
                return true;
        }
        return Fail(at, "unsupported parameter type");
    }

    // Accepts one name or an array of names, and "any" may stand in either. Repeated names are
    // kept, each leading to its own transition.
    bool Sources(const json& t, const std::string& at, std::vector<int>& out) {
        if (!t.contains("from")) return Fail(at + "/from", "a source state (or \"any\") is required");
        const json& from = t["from"];
        auto one = [&](const json& v, const std::string& where) {
            if (!v.is_string()) return Fail(where, "must be a state name or \"any\"");
            const std::string name = v.get<std::string>();
            if (name == "any") {
                out.push_back(AnimatorTransition::kAnyState);
                return true;
            }
            const int index = FindState(name);
            if (index < 0) return Fail(where, "no state named \"" + name + "\"");
            out.push_back(index);
            return true;
        };
        if (!from.is_array()) return one(from, at + "/from");
        // An empty list would otherwise make the transition vanish, as Transitions adds one per
        // source.
        if (from.empty()) return Fail(at + "/from", "the list of states is empty");
        for (size_t i = 0; i < from.size(); ++i)
            if (!one(from[i], at + "/from/" + std::to_string(i))) return false;
        return true;
    }

    bool Transitions(const json& doc) {
        if (!doc.contains("transitions")) return true;
        const json& list = doc["transitions"];
        if (!list.is_array()) return Fail("/transitions", "must be an array");
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string at = "/transitions/" + std::to_string(i);
            const json& t = list[i];
            if (!t.is_object()) return Fail(at, "a transition must be an object");
            if (!OnlyKnown(t, at, {"from", "to", "conditions", "exitTime", "blend", "toSelf"})) return false;
            AnimatorTransition tr;
            std::vector<int> sources;
            if (!Sources(t, at, sources)) return false;
            if (!t.contains("to") || !t["to"].is_string())
                return Fail(at + "/to", "a target state (or \"exit\") is required");
            const std::string to = t["to"].get<std::string>();
            // FindState gives -1 for an unknown name and kExit is -2, so -1 below can only mean
            // not found. "any" ends up there too, as no state may bear that name: it is a source,
            // not a target.
            tr.to = to == "exit" ? AnimatorTransition::kExit : FindState(to);
            if (tr.to == -1) return Fail(at + "/to", "no state named \"" + to + "\"");
            if (t.contains("conditions")) {
                const json& conds = t["conditions"];
                if (!conds.is_array()) return Fail(at + "/conditions", "must be an array");
                for (size_t k = 0; k < conds.size(); ++k) {
                    AnimatorCondition c;
                    if (!Condition(conds[k], at + "/conditions/" + std::to_string(k), c)) return false;
                    tr.conditions.push_back(c);
                }
            }
            // Presence is tested here because Number treats an absent member as success. Without
            // the test every transition would get an exit time of 0 instead of none.
            if (t.contains("exitTime")) {
                float exit = 0.0f;
                if (!Number(t, "exitTime", at, exit, 0.0f)) return false;
                tr.exitTime = exit;
            }
            // An exit time of 0 counts as given, so such a transition passes without conditions.
            if (tr.conditions.empty() && !tr.exitTime)
                return Fail(at, "needs conditions or an exit time (it would fire at once, every time)");
            if (!Number(t, "blend", at, tr.blend, 0.0f) || !Bool(t, "toSelf", at, tr.toSelf)) return false;
            // One entry becomes one transition per source, next to each other: from ["Idle",
            // "Run"] to "Hit" adds two that differ only in `from`. Positions in this list can
            // therefore differ from those in the document, though the order of entries is kept.
            for (int from : sources) {
                tr.from = from;
                transitions.push_back(tr);
            }
        }
        return true;
    }

    // Needs the states to be read already. After a failure `out` may hold -1, which Parse never
    // passes on because it stops there.
    bool Default(const json& doc, int& out) {
        out = 0;
        if (!doc.contains("default")) return true;
        const json& d = doc["default"];
        if (!d.is_string()) return Fail("/default", "must be a state name");
        out = FindState(d.get<std::string>());
        if (out < 0) return Fail("/default", "no state named \"" + d.get<std::string>() + "\"");
        return true;
    }
};

// Holds either a controller and an empty error, or a null controller and the message of the failed
// load.
struct LibraryEntry {
    std::shared_ptr<const AnimatorController> controller;
    std::string error;
};

// A local static is created at the first call, so the library does not depend on the order in
// which other globals are initialized.
std::map<std::string, LibraryEntry>& Library() {
    static std::map<std::string, LibraryEntry> library;
    return library;
}

}  // namespace

// Works on text alone and does not touch the library. `error` is written only on failure; a null
// result, not the string, tells whether parsing failed.
std::shared_ptr<const AnimatorController> AnimatorControllerLoader::Parse(const std::string& text,
                                                                          const std::string& name,
                                                                          const std::string& source,
                                                                          std::string& error) {
    std::string body = text;
    // Searching backwards from position 0 can match only at the very start, so a leading UTF-8
    // byte order mark is cut and the same bytes further on are left alone.
    if (body.rfind("\xEF\xBB\xBF", 0) == 0) body.erase(0, 3);
    // The last argument turns exceptions off; a syntax error gives a discarded value instead,
    // tested next.
    const json doc = json::parse(body, nullptr, false);
    if (doc.is_discarded()) {
        error = source + ": not valid JSON";
        return nullptr;
    }
    Parser p{source, error, {}, {}, {}};
    if (!doc.is_object()) {
        p.Fail("", "a controller must be a JSON object");
        return nullptr;
    }
    int defaultState = 0;
    // The order matters, and || stops at the first false, so `error` keeps the message of the
    // first fault.
    if (!p.OnlyKnown(doc, "", {"parameters", "default", "states", "transitions"}) || !p.Parameters(doc) ||
        !p.States(doc) || !p.Default(doc, defaultState) || !p.Transitions(doc))
        return nullptr;
    return std::make_shared<const AnimatorController>(name, std::move(p.parameters), std::move(p.states),
                                                      defaultState, std::move(p.transitions));
}

// The controller is named after the file without folder and extension. For a library name
// "ui/Panel" the map key is "ui/Panel" while name() returns "Panel".
std::shared_ptr<const AnimatorController> AnimatorControllerLoader::LoadFile(const std::string& file,
                                                                             std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file + ": cannot be read";
        return nullptr;
    }
    // An empty file leaves the buffer empty, and Parse then reports it as not valid JSON.
    std::stringstream buffer;
    buffer << in.rdbuf();
    return Parse(buffer.str(), std::filesystem::path(file).stem().string(), file, error);
}

std::string AnimatorControllerLoader::FileFor(const std::string& name) {
    return Paths::DataRoot() + "/animators/" + name + ".json";
}

// Does not log; the message goes to `error`, which is overwritten on each call and is empty after
// a success. A name that failed before gives the same message again without reading the file.
std::shared_ptr<const AnimatorController> AnimatorControllerLoader::Load(const std::string& name,
                                                                         std::string& error) {
    auto& library = Library();
    auto it = library.find(name);
    if (it == library.end()) {
        LibraryEntry entry;
        entry.controller = LoadFile(FileFor(name), entry.error);
        // The entry is stored whether or not the load worked, which is what makes a failure stick.
        it = library.emplace(name, std::move(entry)).first;
    }
    error = it->second.error;
    return it->second.controller;
}

std::shared_ptr<const AnimatorController> AnimatorControllerLoader::Load(const std::string& name) {
    // Has to be asked before Load, which adds the name to the library. Only the call that first
    // meets a bad name logs it; if the other overload met it first, nothing is logged here.
    const bool known = Library().count(name) > 0;
    std::string error;
    auto controller = Load(name, error);
    if (!controller && !known) Log::Error("animator controller \"{}\": {}", name, error);
    return controller;
}

// Forgets failures too, so the next Load of a name reads its file again and may log again.
// Controllers still held through a shared_ptr live on, and a later Load of the same name then
// returns a different object.
void AnimatorControllerLoader::Clear() {
    Library().clear();
}

}  // namespace platform
