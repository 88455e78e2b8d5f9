/*
 * Checks templates: object trees that stay dormant and are copied by Instantiate. They come from
 * three sources, namely code, JSON files under a temporary data root, and provider callbacks, and
 * Resources finds them by path. Stats is the probe component: its counter shows whether Awake ran,
 * and its hp shows whether values were copied or shared. The data root and the loaded templates
 * are shared static state, so the fixture sets them up and puts them back around each test.
 */
#include "KernelFixture.h"

#include "platform/kernel/LayerMask.h"
#include "platform/kernel/Paths.h"
#include "platform/kernel/Resources.h"
#include "platform/kernel/TemplateFactory.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

using namespace platform;

namespace {

struct Stats : ComponentT<Stats> {
    int hp = 0;
    int awakes = 0;
    Ref<Stats> child;  // collected in Awake, never copied from the template
    // Finds a child only if the children and their components exist before the parent wakes. With
    // several matching children the last one wins; with none the reference stays empty.
    void Awake() override {
        ++awakes;
        for (GameObject* c : gameObject().ChildObjects())
            if (auto* s = c->GetComponent<Stats>()) child = Ref<Stats>(s);
    }
};

void RegisterStats() {
    TemplateFactory::RegisterComponent("Stats",
                                       [](const nlohmann::json& f, GameObject& go, std::string& error) {
                                           // The contains test must come first: reading a missing
                                           // key from a const json object is not allowed.
                                           if (!f.contains("hp") || !f["hp"].is_number_integer()) {
                                               // Only the fault itself is given here; the reported
                                               // error also carries the file, the entry's path and
                                               // the component type.
                                               error = "\"hp\" must be an integer";
                                               return false;
                                           }
                                           go.AddComponent<Stats>().hp = f["hp"].get<int>();
                                           return true;
                                       });
}

}  // namespace

class TemplateTest : public KernelTest {
protected:
    void SetUp() override {
        KernelTest::SetUp();
        Resources::Clear();
        RegisterStats();
        // The process id keeps test runs going on at the same time out of each other's files.
        mRoot = std::filesystem::temp_directory_path() / ("quibbet-templates-" + std::to_string(::getpid()));
        // Creates the Enemy folder too, because opening an output file does not create missing
        // directories.
        std::filesystem::create_directories(mRoot / "templates" / "Enemy");
        mOldRoot = Paths::DataRoot();
        Paths::SetDataRoot(mRoot.string());
    }
    void TearDown() override {
        Resources::Clear();
        Paths::SetDataRoot(mOldRoot);
        std::filesystem::remove_all(mRoot);
        KernelTest::TearDown();
    }
    void Write(const std::string& path, const std::string& text) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // a test loads it.
        std::ofstream(mRoot / "templates" / (path + ".json")) << text;
    }
    std::filesystem::path mRoot;
    std::string mOldRoot;
};

TEST_F(TemplateTest, InstantiateDeepCopiesWithoutWakingTheTemplate) {
    GameObject* t = Resources::CreateTemplate("Enemy/Pair", "Pair");
    t->AddComponent<Stats>().hp = 7;
    GameObject* kid = GameObject::Create("Kid", &t->transform());
    kid->AddComponent<Stats>().hp = 3;
    kid->transform().SetLocalPosition({1, 0, 0});
    EXPECT_EQ(t->GetComponent<Stats>()->awakes, 0);

    // One copy is made through the path and one through the pointer, which shows that
    // CreateTemplate also registers its result under the path.
    GameObject* a = GameObject::Instantiate(*Resources::Load("Enemy/Pair"));
    GameObject* b = GameObject::Instantiate(*t, {5, 0, 0}, Quaternion::identity());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->name(), "Pair(Clone)");
    Stats* sa = a->GetComponent<Stats>();
    EXPECT_EQ(sa->hp, 7);
    EXPECT_EQ(sa->awakes, 1);
    ASSERT_TRUE(sa->child);
    EXPECT_EQ(&sa->child->gameObject().transform(), a->transform().Find("Kid"))
        << "own child, not the template's";
    // The copy's root is at x 5 and the kid keeps its local x of 1, giving 6.
    EXPECT_FLOAT_EQ(b->transform().Find("Kid")->position().x, 6.0f);
    sa->hp = 1;
    EXPECT_EQ(t->GetComponent<Stats>()->hp, 7);
    EXPECT_EQ(t->GetComponent<Stats>()->awakes, 0);
}

TEST_F(TemplateTest, JsonTemplatesLoadByResourcePath) {
    // The name must be defined before the load, since a layer name that is not known makes the
    // build fail.
    LayerMask::Define(8, "AI");
    Write("Enemy/Wave", R"({"name": "Wave", "layer": "AI", "position": [0, 0, 10],
        "components": [{"type": "Stats", "hp": 12}],
        "children": [{"name": "Unit", "scale": 2, "components": [{"type": "Stats", "hp": 4}]}]})");
    GameObject* t = Resources::Load("Enemy/Wave");
    ASSERT_NE(t, nullptr);
    GameObject* w = GameObject::Instantiate(*t);
    EXPECT_EQ(w->layer(), 8);
    EXPECT_EQ(w->GetComponent<Stats>()->hp, 12);
    EXPECT_FLOAT_EQ(w->transform().position().z, 10.0f);
    EXPECT_EQ(w->transform().Find("Unit")->gameObject().GetComponent<Stats>()->hp, 4);
    EXPECT_EQ(Resources::Load("Enemy/Wave"), t) << "loaded once";
}

TEST_F(TemplateTest, BadTemplateFilesNameTheFileTheEntryAndTheFault) {
    struct Case {
        std::string json;
        std::string expected;
    };
    const Case cases[] = {
        {R"({"components": [{"type": "Stats", "hp": "x"}]})",
         "/components/0 (Stats): \"hp\" must be an integer"},
        {R"({"children": [{"components": [{"type": "Nope"}]}]})",
         "/children/0/components/0: unknown component type"},
        {R"({"layer": "NoSuchLayer"})", "/layer: no layer named"},
        {R"({"position": [1, 2]})", "/position: must be [x, y, z]"},
        {R"({"colour": 1})", "unknown member \"colour\""},
        {R"({not json)", "not valid JSON"},
    };
    for (const Case& c : cases) {
        Write("Enemy/Bad", c.json);
        std::string error;
        // Calls the factory directly because it returns the error text. All cases reuse one file
        // name, so each Write replaces the case before it.
        EXPECT_EQ(TemplateFactory::BuildFile(Resources::FileFor("Enemy/Bad"), error), nullptr);
        EXPECT_NE(error.find("Bad.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
    EXPECT_EQ(Resources::Load("Enemy/Missing"), nullptr);
    // Several cases fail inside a component or child entry, after building has begun, so the
    // partly built tree has to be removed as well.
    EXPECT_EQ(Engine::ObjectCount(), 0u) << "a failed build leaves nothing behind";
}

TEST_F(TemplateTest, ProvidersServePathsBuiltInCode) {
    Resources::AddProvider([](const std::string& path) -> GameObject* {
        // Returning null means the provider does not serve this path; a lookup that nothing serves
        // ends in null, as with Enemy/Other below.
        if (path != "Enemy/Generated") return nullptr;
        GameObject* t = Resources::CreateTemplate(path);
        t->AddComponent<Stats>().hp = 99;
        return t;
    });
    GameObject* t = Resources::Load("Enemy/Generated");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetComponent<Stats>()->hp, 99);
    EXPECT_EQ(Resources::TryLoad("Enemy/Other"), nullptr);
}
