/*
 * Checks how animator controllers are read from JSON: the exact message for each kind of malformed
 * text, the caching of loaded controllers, and the errors passed up when a template names a
 * controller that cannot be read. The malformed cases go through Parse as in-memory text, while
 * the remaining tests read real files from the data directories. Failures are reported by a null
 * result plus a text in the caller's error string, and the tests compare that text in full.
 */
#include "AnimFixture.h"

#include "platform/kernel/Paths.h"
#include "platform/kernel/TemplateFactory.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

using namespace platform;

namespace {

// One malformed controller. The pointers refer to string literals, so the cases can be copied
// freely without owning anything.
struct BadCase {
    // Becomes part of the test's name, where GoogleTest accepts only letters, digits and
    // underscores and requires each name to be unique.
    const char* name;
    const char* text;
    const char* error;  // the whole expected message after "bad.json: "
};

// Combines the fixture's engine and library reset with a parameter, so each case starts from an
// empty library.
class BadController : public AnimTest, public ::testing::WithParamInterface<BadCase> {};

// The comparison covers the whole message, so rewording an error in the loader means changing the
// matching case here.
TEST_P(BadController, IsRefusedWithItsFileAndEntry) {
    std::string error;
    EXPECT_EQ(AnimatorControllerLoader::Parse(GetParam().text, "Bad", "bad.json", error), nullptr);
    EXPECT_EQ(error, std::string("bad.json: ") + GetParam().error);
}

// Messages locate the fault by a JSON-pointer-like path with indices from 0: in missing_source the
// second entry of the "from" array is unknown, which gives /transitions/0/from/1. Text that does
// not parse at all has no entry to point to, so not_json expects no path. Each case holds a single
// fault, so the expected message does not depend on the order in which the loader makes its
// checks.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadController,
    ::testing::Values(
        BadCase{"not_json", "{ states: ", "not valid JSON"},
        BadCase{"no_states", R"({ "parameters": [] })", "/states: a non-empty array of states is required"},
        BadCase{"unknown_member", R"({ "states": [ { "name": "A", "lenght": 1 } ] })",
                "/states/0: unknown member \"lenght\""},
        BadCase{"duplicate_state", R"({ "states": [ { "name": "A" }, { "name": "A" } ] })",
                "/states/1/name: \"A\" is declared twice"},
        BadCase{"zero_length", R"({ "states": [ { "name": "A", "length": 0 } ] })",
                "/states/0/length: must be more than 0"},
        BadCase{"event_time",
                R"({ "states": [ { "name": "A", "events": [ { "time": 1.5, "handler": "x" } ] } ] })",
                "/states/0/events/0/time: must be between 0 and 1"},
        BadCase{"curve_order",
                R"({ "states": [ { "name": "A", "curves": { "scale": [[0.5, 1], [0.2, 2]] } } ] })",
                "/states/0/curves/scale/1: keys must rise in time"},
        BadCase{
            "speed_parameter",
            R"({ "parameters": [ { "name": "s", "type": "int" } ], "states": [ { "name": "A", "speedParameter": "s" } ] })",
            "/states/0/speedParameter: must name a float parameter"},
        BadCase{"bad_type",
                R"({ "parameters": [ { "name": "p", "type": "string" } ], "states": [ { "name": "A" } ] })",
                "/parameters/0/type: must be \"trigger\", \"bool\", \"int\" or \"float\""},
        BadCase{
            "missing_target",
            R"({ "states": [ { "name": "A" } ], "transitions": [ { "from": "A", "to": "Nope", "exitTime": 1 } ] })",
            "/transitions/0/to: no state named \"Nope\""},
        BadCase{
            "missing_source",
            R"({ "states": [ { "name": "A" } ], "transitions": [ { "from": ["A", "B"], "to": "A", "exitTime": 1 } ] })",
            "/transitions/0/from/1: no state named \"B\""},
        BadCase{
            "unknown_parameter",
            R"({ "states": [ { "name": "A" } ], "transitions": [ { "from": "any", "to": "A", "conditions": [ { "parameter": "go" } ] } ] })",
            "/transitions/0/conditions/0/parameter: no parameter named \"go\""},
        BadCase{"trigger_with_value",
                R"({ "parameters": [ { "name": "go", "type": "trigger" } ], "states": [ { "name": "A" } ],
                     "transitions": [ { "from": "any", "to": "A", "conditions": [ { "parameter": "go", "value": 1 } ] } ] })",
                "/transitions/0/conditions/0: a trigger condition has no mode or value"},
        BadCase{"float_equals",
                R"({ "parameters": [ { "name": "f", "type": "float" } ], "states": [ { "name": "A" } ],
                     "transitions": [ { "from": "any", "to": "A", "conditions": [ { "parameter": "f", "mode": "equals", "value": 1 } ] } ] })",
                "/transitions/0/conditions/0/mode: must be one of greater, less"},
        BadCase{
            "fires_always",
            R"({ "states": [ { "name": "A" }, { "name": "B" } ], "transitions": [ { "from": "A", "to": "B" } ] })",
            "/transitions/0: needs conditions or an exit time (it would fire at once, every time)"},
        BadCase{"reserved_name", R"({ "states": [ { "name": "exit" } ] })",
                "/states/0/name: \"exit\" is reserved for transitions"},
        BadCase{"bad_default", R"({ "default": "Z", "states": [ { "name": "A" } ] })",
                "/default: no state named \"Z\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimTest, LibraryLoadsOnceAndReportsAMissingFileWithItsPath) {
    std::string error;
    auto panel = AnimatorControllerLoader::Load("Panel", error);
    ASSERT_TRUE(panel) << error;
    // Compares pointers, not contents: the second request has to return the very controller that
    // the first one loaded.
    EXPECT_EQ(AnimatorController::Load("Panel"), panel);
    EXPECT_EQ(AnimatorControllerLoader::Load("NoSuchController", error), nullptr);
    EXPECT_EQ(error, Paths::DataRoot() + "/animators/NoSuchController.json: cannot be read");
}

TEST_F(AnimTest, TemplateBuilderMakesAnAnimatorAndNamesTheEntryOfABadOne) {
    // Must come before Build, which needs the "Animator" component type to be registered.
    RegisterAnimatorTemplates();
    std::string error;
    const auto good = nlohmann::json::parse(R"({ "name": "card", "components": [
        { "type": "Animator", "controller": "Panel", "speed": 1.5 } ] })");
    GameObject* tmpl = TemplateFactory::Build(good, "card.json", error);
    ASSERT_NE(tmpl, nullptr) << error;
    GameObject* card = GameObject::Instantiate(*tmpl);
    Animator* a = card->GetComponent<Animator>();
    ASSERT_NE(a, nullptr);
    // 1.5 has an exact float representation, so plain equality is enough.
    EXPECT_EQ(a->speed(), 1.5f);
    // No frame has run yet: the instance is in the controller's default state as soon as it
    // exists.
    EXPECT_TRUE(a->IsInState("Hidden"));

    const auto bad = nlohmann::json::parse(R"({ "name": "card", "children": [ { "components": [
        { "type": "Animator", "controller": "Pannel" } ] } ] })");
    // The misspelt name sits in a child, so the message has to chain every level: template file,
    // path of the component, its type, the controller's name, and finally the loader's own error
    // with the file path.
    EXPECT_EQ(TemplateFactory::Build(bad, "card.json", error), nullptr);
    EXPECT_EQ(error, "card.json: /children/0/components/0 (Animator): animator controller \"Pannel\": " +
                         Paths::DataRoot() + "/animators/Pannel.json: cannot be read");
}

TEST_F(AnimTest, EveryShippedControllerLoads) {
    // Reads the source tree through a build-time macro, not Paths::DataRoot(). The iterator throws
    // if the directory does not exist, which fails the test.
    const std::filesystem::path dir = std::filesystem::path(QUIBBET_SOURCE_DIR) / "data" / "animators";
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".json") continue;
        std::string error;
        // EXPECT lets the loop go on after a bad file, so one run reports all of them.
        EXPECT_TRUE(AnimatorControllerLoader::LoadFile(entry.path().string(), error)) << error;
        ++count;
    }
    // Guards against a pass in which the loop found no controllers to check.
    EXPECT_GE(count, 3);
}

}  // namespace
