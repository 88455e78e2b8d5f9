#include "OffscreenFixture.h"

#include "platform/render/ModelLibrary.h"
#include "platform/render/ModelRenderer.h"
#include "platform/render/PrimitiveRenderer.h"

using namespace platform;

namespace {

GameObject& Ground() {
    GameObject* go = GameObject::Create("Ground");
    go->transform().SetPosition({0, -0.5f, 0});
    auto& p = go->AddComponent<PrimitiveRenderer>();
    p.SetSize({40, 1, 60});
    p.SetColor(Color::FromRgb(0x7fb069));
    return *go;
}

ModelRenderer& Unit(const std::string& model, const Vector3& at, bool enemy, int level = 1) {
    GameObject* go = GameObject::Create(model);
    go->transform().SetPosition(at);
    if (enemy) go->transform().SetEulerAngles({0, 180, 0});
    auto& r = go->AddComponent<ModelRenderer>();
    r.SetModel(model);
    r.SetLevel(level);
    r.SetPrimaryColor(enemy ? Color::FromRgb(0xe0563b) : Color::FromRgb(0x2f8fd8));
    return r;
}

std::vector<ModelRenderer*> Gallery(const std::vector<std::string>& names, bool enemy, std::vector<Vector3>& spots,
                                     float spacing) {
    std::vector<ModelRenderer*> out;
    const int columns = names.size() > 9 ? 4 : 3;
    const int rows = static_cast<int>((names.size() + columns - 1) / columns);
    for (size_t i = 0; i < names.size(); ++i) {
        const Vector3 at{(static_cast<float>(i % columns) - (columns - 1) * 0.5f) * spacing, 0,
                         ((rows - 1) * 0.5f - static_cast<float>(i / columns)) * spacing};
        out.push_back(&Unit(names[i], at, enemy, 1 + static_cast<int>(i % 5)));
        spots.push_back(at);
    }
    return out;
}

// The middle of a model's body: where every figure is solid.
Vector3 BodyPoint(const ModelRenderer& r) {
    const Model& m = r.resolvedModel();
    for (const ModelPart& p : m.parts)
        if (p.role == PoseRole::Body) return r.transform().TransformPoint(p.position * r.scale());
    return r.transform().position();
}

class ModelRenderTest : public OffscreenFixture {
protected:
    // Draws the models, then the same view without them: each must change the picture where its body is.
    void ExpectDrawnWhereTheyStand(const Camera& cam, const std::vector<ModelRenderer*>& models,
                                   const std::string& keep_as) {
        Frames(2);
        Grab();
        Keep(keep_as);
        const std::vector<uint8_t> with = mPixels;
        std::vector<Vector3> bodies;
        for (ModelRenderer* m : models) bodies.push_back(BodyPoint(*m));
        for (ModelRenderer* m : models) m->SetVisible(false);
        Frames(1);
        Grab();
        for (size_t i = 0; i < models.size(); ++i) {
            const Vector3 s = cam.WorldToScreenPoint(bodies[i]);
            ASSERT_TRUE(s.x >= 0 && s.y >= 0 && s.x < mW && s.y < mH) << models[i]->model() << " is off the screen";
            const size_t at = (static_cast<size_t>(mH - 1 - static_cast<int>(s.y)) * mW + static_cast<int>(s.x)) * 4;
            const int diff = std::abs(with[at] - mPixels[at]) + std::abs(with[at + 1] - mPixels[at + 1]) +
                             std::abs(with[at + 2] - mPixels[at + 2]);
            EXPECT_GT(diff, 30) << models[i]->model() << " is not drawn at its place";
        }
    }
};

TEST_F(ModelRenderTest, EveryUnitKindIsDrawnWhereItStands) {
    Ground();
    const std::vector<std::string> kinds = {"Officer", "ChairThrower", "Giant", "Dog", "StickMan", "Bomber", "Magic"};
    const Camera& cam = MainCamera({0, 4.6f, -7.5f}, {0, 0.5f, 0.0f}, 50);
    std::vector<Vector3> spots;
    std::vector<ModelRenderer*> models = Gallery(kinds, true, spots, 1.6f);
    ExpectDrawnWhereTheyStand(cam, models, "render-units");
}

TEST_F(ModelRenderTest, EveryBossIsDrawnWhereItStands) {
    Ground();
    const std::vector<std::string> bosses = {"RobotGolem", "BossMetalon", "BossToonLizard", "BossSpiderlingVenom",
                                             "RobotFireDemon", "BossAlienSerpent", "BossAlienHorror", "BossRobot",
                                             "AwardBoss"};
    const Camera& cam = MainCamera({0, 11.0f, -17.0f}, {0, 0.8f, 0.0f}, 50);
    std::vector<Vector3> spots;
    std::vector<ModelRenderer*> models = Gallery(bosses, true, spots, 3.4f);
    models.back()->SetPrimaryColor(Color::FromRgb(0xf2c230));
    ExpectDrawnWhereTheyStand(cam, models, "render-bosses");
}

}  // namespace
