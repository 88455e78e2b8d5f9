/*
 * Checks the model files shipped with the game and the parser that reads them. One group of tests
 * loads models by name and judges their look by numbers: bounding sizes, pose roles, glow and
 * triangle counts per level. The other gives Parse and LoadFolder small hand-written documents and
 * checks the derived joints and the error texts. ModelLibrary keeps its loaded models in shared
 * state, so the fixture resets it around each test.
 */
#include "platform/kernel/Paths.h"
#include "platform/render/ModelLibrary.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

using namespace platform;

namespace {

const std::vector<std::string> kKinds = {"Officer",  "ChairThrower", "Giant", "Dog",
                                         "StickMan", "Bomber",       "Magic"};
// These bosses must pass the size and glow test as well as load. AwardBoss is not listed, so it is
// only checked for being found.
const std::vector<std::string> kBosses = {"RobotGolem",          "BossMetalon",    "BossToonLizard",
                                          "BossSpiderlingVenom", "RobotFireDemon", "BossAlienSerpent",
                                          "BossAlienHorror",     "BossRobot"};

// An axis-aligned box that starts inside out, with min far above max, so the first part measured
// sets both ends. If no part is counted the sizes come out hugely negative.
struct Extent {
    Vector3 min{1e9f, 1e9f, 1e9f}, max{-1e9f, -1e9f, -1e9f};
    float height() const { return max.y - min.y; }
    float width() const { return max.x - min.x; }
    float depth() const { return max.z - min.z; }
    float largest() const { return std::max({height(), width(), depth()}); }
};

// Grows the box around each part shown at the given level, taking position plus and minus half the
// size. Both level limits are inclusive. Rotation plays no role here, so the result is a measure
// for comparing models and not an exact outline.
Extent Measure(const Model& m, int level = 1) {
    Extent e;
    for (const ModelPart& p : m.parts) {
        if (level < p.minLevel || level > p.maxLevel) continue;
        const Vector3 h = p.size * 0.5f;
        e.min = {std::min(e.min.x, p.position.x - h.x), std::min(e.min.y, p.position.y - h.y),
                 std::min(e.min.z, p.position.z - h.z)};
        e.max = {std::max(e.max.x, p.position.x + h.x), std::max(e.max.y, p.position.y + h.y),
                 std::max(e.max.z, p.position.z + h.z)};
    }
    return e;
}

bool Has(const Model& m, PoseRole role) {
    return std::any_of(m.parts.begin(), m.parts.end(), [role](const ModelPart& p) { return p.role == role; });
}

class ModelLibraryTest : public ::testing::Test {
protected:
    void SetUp() override { ModelLibrary::Reset(); }
    void TearDown() override { ModelLibrary::Reset(); }
    // Reports an unknown name as a failure but returns the Missing model in its place, so the
    // caller can go on without a null check.
    static const Model& Get(const std::string& name) {
        const Model* m = ModelLibrary::Find(name);
        EXPECT_NE(m, nullptr) << name;
        return m ? *m : ModelLibrary::Missing();
    }
};

TEST_F(ModelLibraryTest, EveryShippedModelLoadsAndTheGameFindsAllItsFigures) {
    // LoadFolder returns one text per problem, so comparing with an empty list makes a failure
    // print what went wrong.
    EXPECT_EQ(ModelLibrary::LoadFolder(Paths::DataRoot() + "/models"), std::vector<std::string>{});
    for (const auto& name : kKinds)
        EXPECT_NE(ModelLibrary::Find(name), nullptr) << name;
    for (const auto& name : kBosses)
        EXPECT_NE(ModelLibrary::Find(name), nullptr) << name;
    EXPECT_NE(ModelLibrary::Find("AwardBoss"), nullptr);
    EXPECT_EQ(ModelLibrary::Find("NoSuchModel"), nullptr);
}

TEST_F(ModelLibraryTest, TheSevenKindsHaveTheirOwnSilhouettes) {
    const Extent officer = Measure(Get("Officer"));
    const Extent giant = Measure(Get("Giant"));
    // Sizes are compared with the officer's and not with fixed numbers, so the models can be
    // rescaled together without breaking the test.
    EXPECT_GT(giant.height(), officer.height() * 1.4f);
    EXPECT_GT(giant.width(), officer.width() * 1.5f);
    const Model& dog = Get("Dog");
    EXPECT_LT(Measure(dog).height(), officer.height());
    for (PoseRole leg : {PoseRole::LegL, PoseRole::LegR, PoseRole::LegBL, PoseRole::LegBR})
        EXPECT_TRUE(Has(dog, leg));
    EXPECT_EQ(dog.style.attack, AttackStyle::Leap);
    // The chair is carried over the head.
    const Model& thrower = Get("ChairThrower");
    // The top of a part is its centre plus half its height. The highest top over all parts must
    // clear the top of the head by 0.2, which only a part other than the head can do.
    float head_top = 0, highest = 0;
    for (const ModelPart& p : thrower.parts) {
        if (p.role == PoseRole::Head) head_top = std::max(head_top, p.position.y + p.size.y * 0.5f);
        highest = std::max(highest, p.position.y + p.size.y * 0.5f);
    }
    EXPECT_GT(highest, head_top + 0.2f);
    EXPECT_TRUE(Has(Get("Bomber"), PoseRole::Back)) << "the bomb on its back";
    const Model& magic = Get("Magic");
    EXPECT_TRUE(std::any_of(magic.parts.begin(), magic.parts.end(), [](const ModelPart& p) {
        return p.glow >= 1.0f;
    })) << "the glowing orb";
    EXPECT_LT(Measure(Get("StickMan")).width(), officer.width());
}

TEST_F(ModelLibraryTest, UnitsStayInTheTriangleBudgetAndGainDetailsAtLevelsFourAndFive) {
    for (const auto& name : kKinds) {
        const Model& m = Get(name);
        EXPECT_GE(m.TriangleCount(1), 80u) << name;
        EXPECT_LE(m.TriangleCount(1), 330u) << name;
        EXPECT_LE(m.TriangleCount(7), 360u) << name;
        // Strict comparison: levels 4 and 5 must each add at least one triangle to the level
        // before.
        EXPECT_GT(m.TriangleCount(4), m.TriangleCount(3)) << name;
        EXPECT_GT(m.TriangleCount(5), m.TriangleCount(4)) << name;
    }
}

TEST_F(ModelLibraryTest, BossesAreLargeAndGlow) {
    const float officer = Measure(Get("Officer")).height();
    for (const auto& name : kBosses) {
        const Model& m = Get(name);
        // The largest of the three dimensions is used, so a boss that is long or wide but low
        // still counts as large.
        EXPECT_GT(Measure(m).largest(), officer * 1.7f) << name;
        EXPECT_TRUE(
            std::any_of(m.parts.begin(), m.parts.end(), [](const ModelPart& p) { return p.glow > 0.5f; }))
            << name << " has no glowing accent";
    }
}

TEST_F(ModelLibraryTest, RolesWithoutAJointTurnAboutTheEndTheyHangFrom) {
    Model m;
    std::string error;
    ASSERT_TRUE(ModelLibrary::Parse(R"({"parts": [
        {"shape": "Capsule", "role": "armL", "position": [-0.2, 0.6, 0], "size": [0.1, 0.4, 0.1]},
        {"shape": "Box", "role": "head", "position": [0, 0.9, 0], "size": [0.2, 0.2, 0.2], "slot": "skin"}]})",
                                    "Test", "test.json", m, error))
        << error;
    // The arm hangs from its upper end, 0.6 + 0.4 / 2 = 0.8. The head turns about its lower end,
    // 0.9 - 0.2 / 2 = 0.8. The document gives no joints, so both values are derived from the
    // parts.
    EXPECT_FLOAT_EQ(m.joints[static_cast<size_t>(PoseRole::ArmL)].y, 0.8f);
    EXPECT_FLOAT_EQ(m.joints[static_cast<size_t>(PoseRole::Head)].y, 0.8f);
    // The slot name "skin" is accepted by the parser but stored as Fixed, unlike an unknown name,
    // which is refused in the test below.
    EXPECT_EQ(m.parts[1].slot, ColorSlot::Fixed);
}

TEST_F(ModelLibraryTest, BadModelsAreRefusedNamingTheFileAndTheEntry) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"not json", "m.json: not valid JSON"},
        {R"({"parts": []})", "m.json: /parts: expected a list of parts"},
        {R"({"shadowRadius": 1})", "m.json: /parts: a model needs parts"},
        {R"({"parts": [{"shape": "Pyramid"}]})", "m.json: /parts/0/shape:"},
        {R"({"parts": [{"role": "wing"}]})", "m.json: /parts/0/role: unknown role"},
        {R"({"parts": [{"size": [1, -1, 1]}]})", "m.json: /parts/0/size:"},
        {R"({"parts": [{"slot": "chartreuse"}]})", "m.json: /parts/0/slot: unknown slot 'chartreuse'"},
        {R"({"parts": [{"minLevel": 5, "maxLevel": 2}]})", "m.json: /parts/0: minLevel is above maxLevel"},
        {R"({"parts": [{"colour": "#ffffff"}]})", "m.json: /parts/0/colour: unknown field"},
        {R"({"attack": "tickle", "parts": [{}]})", "m.json: /attack:"},
        {R"({"joints": {"wing": [0, 0, 0]}, "parts": [{}]})", "m.json: /joints/wing: unknown role"},
    };
    for (const Case& c : cases) {
        Model m;
        std::string error;
        EXPECT_FALSE(ModelLibrary::Parse(c.text, "m", "m.json", m, error)) << c.text;
        // rfind with position 0 can only match at the very start, so each message must begin with
        // the file and path. Whatever follows the expected text is left open.
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << c.text << " -> " << error;
    }
}

TEST_F(ModelLibraryTest, AFolderWithABadFileLoadsTheRestAndReportsIt) {
    // The process id keeps test runs going on at the same time out of each other's folder, which
    // matters because LoadFolder reads whatever is in it.
    const std::string dir = ::testing::TempDir() + "/quibbet-models-" + std::to_string(::getpid());
    std::filesystem::create_directories(dir);
    // The stream is a temporary, destroyed at the end of the statement, so the file is flushed and
    // closed before LoadFolder opens it.
    std::ofstream(dir + "/Good.json") << R"({"parts": [{"shape": "Sphere"}]})";
    std::ofstream(dir + "/Bad.json") << R"({"parts": [{"shape": "Blob"}]})";
    const std::vector<std::string> problems = ModelLibrary::LoadFolder(dir);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("Bad.json: /parts/0/shape"), std::string::npos) << problems[0];
    // The document has no name field; the model is found under its file name without the
    // extension.
    EXPECT_NE(ModelLibrary::Find("Good"), nullptr);
    EXPECT_EQ(ModelLibrary::Find("Bad"), nullptr);
    std::filesystem::remove_all(dir);
}

}  // namespace
