/*
 * Render components are built from JSON templates, and the tests check that the fields arrive in
 * them, survive a copy, and are refused with a useful message when wrong. The fixture resets the
 * engine and registers the render types before each test, since the factory must know a type
 * before it can build one. A separate test covers the background state in Os, which is global and
 * therefore reset at its start and end.
 */
#include "platform/kernel/Engine.h"
#include "platform/kernel/GameObject.h"
#include "platform/kernel/TemplateFactory.h"
#include "platform/os/Os.h"
#include "platform/render/FloatingText.h"
#include "platform/render/ModelRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/PrimitiveRenderer.h"
#include "platform/render/RenderTemplates.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TrailRenderer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace platform;

namespace {

class RenderTemplates : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        RegisterRenderTemplates();
    }
    void TearDown() override { Engine::Reset(); }
    // Invalid JSON text would throw in parse before the factory runs, so the error string reports
    // only what the factory itself finds wrong with a document.
    static GameObject* Build(const char* text, std::string& error) {
        return TemplateFactory::Build(nlohmann::json::parse(text), "test.json", error);
    }
};

TEST_F(RenderTemplates, TemplatesCarryTheLookOfTheirDrawables) {
    std::string error;
    // The two colour notations are both used: a hex string for primary and an array of fractions
    // for trim. CameraTargetGroup has no fields, so it only needs to be a known type.
    GameObject* go = Build(R"({"name": "Unit", "components": [
        {"type": "ModelRenderer", "model": "Dog", "primary": "#e0563b", "trim": [0.9, 0.7, 0.1], "level": 4,
         "scale": 1.26, "dimmed": true, "castShadows": false},
        {"type": "PrimitiveRenderer", "shape": "Cylinder", "size": [0.2, 3, 0.2], "color": "#3b3f45", "glow": 0.5},
        {"type": "SpriteRenderer", "sprite": "grid_tile_locked", "size": [1.5, 1.5], "facing": "ground"},
        {"type": "ParticleEmitter", "preset": "ring", "loop": true},
        {"type": "TrailRenderer", "time": 0.4, "startWidth": 0.2},
        {"type": "FloatingText", "duration": 1.5, "fontSize": 72},
        {"type": "CameraTargetGroup"}]})",
                           error);
    // The object is dereferenced from here on, so a failed build must end the test and show the
    // factory's message.
    ASSERT_NE(go, nullptr) << error;
    const auto* m = go->GetComponent<ModelRenderer>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->model(), "Dog");
    EXPECT_EQ(m->primaryColor(), Color::FromRgb(0xe0563b));
    EXPECT_EQ(m->level(), 4);
    EXPECT_FLOAT_EQ(m->scale(), 1.26f);
    EXPECT_TRUE(m->dimmed());
    EXPECT_FALSE(m->castShadows());
    EXPECT_EQ(go->GetComponent<PrimitiveRenderer>()->shape(), PrimitiveShape::Cylinder);
    EXPECT_EQ(go->GetComponent<SpriteRenderer>()->sprite(), "grid_tile_locked");
    EXPECT_EQ(go->GetComponent<ParticleEmitter>()->preset(), "ring");
    EXPECT_TRUE(go->GetComponent<ParticleEmitter>()->loop());
    EXPECT_FLOAT_EQ(go->GetComponent<TrailRenderer>()->time(), 0.4f);
    EXPECT_EQ(go->GetComponent<FloatingText>()->fontSize(), 72);
    // A copy of a template looks the same.
    GameObject* copy = GameObject::Instantiate(*go);
    // The trim colour was given as an array and must reach the copy unchanged.
    EXPECT_EQ(copy->GetComponent<ModelRenderer>()->trimColor(), m->trimColor());
}

TEST_F(RenderTemplates, BadFieldsAreReported) {
    struct Case {
        const char* component;
        const char* expected;
    };
    // Covers a misspelt key, values outside a fixed set, an unknown preset, a wrong type and a
    // zero edge. Each message must quote the offending field or value, so that a template's writer
    // can find it.
    const Case cases[] = {
        {R"({"type": "ModelRenderer", "modle": "Dog"})", "unknown field \"modle\""},
        {R"({"type": "ModelRenderer", "primary": "blue"})", "\"primary\" must be"},
        {R"({"type": "PrimitiveRenderer", "shape": "Torus"})", "\"shape\" must be"},
        {R"({"type": "PrimitiveRenderer", "size": [1, 0, 1]})", "\"size\" needs positive edges"},
        {R"({"type": "SpriteRenderer", "facing": "sideways"})", "\"facing\" must be"},
        {R"({"type": "ParticleEmitter", "preset": "glitter"})", "no particle preset \"glitter\""},
        {R"({"type": "TrailRenderer", "time": "long"})", "\"time\" must be a number"},
    };
    for (const Case& c : cases) {
        // A fresh string per case keeps an earlier message from satisfying a later check.
        std::string error;
        const std::string doc = std::string(R"({"name": "X", "components": [)") + c.component + "]}";
        // One bad field rejects the whole object; the factory does not return a partly configured
        // one.
        EXPECT_EQ(Build(doc.c_str(), error), nullptr) << c.component;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.component << " -> " << error;
    }
}

TEST(OsBackground, TheBackKeyMinimisesWhereThereIsAWindowAndListenersHearChanges) {
    Os::Reset();
    EXPECT_FALSE(Os::MoveToBackground()) << "headless: nothing to send away";
    // The request is counted even though it had no effect, so headless tests can see that the back
    // key was handled.
    EXPECT_EQ(Os::backgroundRequests(), 1);
    int minimised = 0;
    Os::SetBackgroundAction([&] { ++minimised; });
    // Once an action is set, the call runs it and reports success.
    EXPECT_TRUE(Os::MoveToBackground());
    EXPECT_EQ(minimised, 1);
    std::vector<bool> heard;
    const int id = Os::AddBackgroundListener([&](bool in) { heard.push_back(in); });
    Os::SetInBackground(true);
    Os::SetInBackground(true);
    Os::SetInBackground(false);
    // The repeated true is not passed on: listeners hear changes, not calls, so three calls give
    // two entries.
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
    Os::RemoveBackgroundListener(id);
    Os::SetInBackground(true);
    // The state changes again after the removal, but the listener is gone and the count stays at
    // 2.
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_TRUE(Os::IsInBackground());
    Os::Reset();
    // Reset also clears the background flag, so a later test does not start in the background.
    EXPECT_FALSE(Os::IsInBackground());
}

}  // namespace
