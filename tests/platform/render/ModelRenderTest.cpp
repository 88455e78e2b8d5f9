/*
 * Units and bosses are drawn offscreen and the pictures are judged by their pixels. A test sets up
 * a camera and a scene, runs frames, reads the picture back and keeps a screenshot. For the
 * galleries, the models are then hidden and the view drawn again, so a difference at a model's
 * body proves that the model itself was drawn there. The field test instead checks one tile's
 * colour and the variety of colours in a full scene.
 */
#include "OffscreenFixture.h"

#include "platform/render/ModelLibrary.h"
#include "platform/render/ModelRenderer.h"
#include "platform/render/PrimitiveRenderer.h"
#include "platform/render/SpriteRenderer.h"

using namespace platform;

namespace {

GameObject& Ground() {
    GameObject* go = GameObject::Create("Ground");
    // The slab is 1 high and centred at -0.5, so its top lies at y = 0, where the units stand.
    go->transform().SetPosition({0, -0.5f, 0});
    auto& p = go->AddComponent<PrimitiveRenderer>();
    p.SetSize({40, 1, 60});
    p.SetColor(Color::FromRgb(0x7fb069));
    return *go;
}

ModelRenderer& Unit(const std::string& model, const Vector3& at, bool enemy, int level = 1) {
    GameObject* go = GameObject::Create(model);
    go->transform().SetPosition(at);
    // Enemies are turned to face -z, which is where the cameras of these tests are placed.
    if (enemy) go->transform().SetEulerAngles({0, 180, 0});
    auto& r = go->AddComponent<ModelRenderer>();
    r.SetModel(model);
    r.SetLevel(level);
    r.SetPrimaryColor(enemy ? Color::FromRgb(0xe0563b) : Color::FromRgb(0x2f8fd8));
    return r;
}

std::vector<ModelRenderer*> Gallery(const std::vector<std::string>& names, bool enemy,
                                    std::vector<Vector3>& spots, float spacing) {
    std::vector<ModelRenderer*> out;
    // Up to nine names use three columns, more use four. The row count rounds up: 7 names give (7
    // + 2) / 3 = 3 rows.
    const int columns = names.size() > 9 ? 4 : 3;
    const int rows = static_cast<int>((names.size() + columns - 1) / columns);
    for (size_t i = 0; i < names.size(); ++i) {
        // Centres the grid on the origin. With 3 columns and spacing 1.6, x is -1.6, 0 or 1.6; the
        // first row has the largest z, and later rows come closer to the camera.
        const Vector3 at{(static_cast<float>(i % columns) - (columns - 1) * 0.5f) * spacing, 0,
                         ((rows - 1) * 0.5f - static_cast<float>(i / columns)) * spacing};
        // Levels run from 1 to 5 and start again, so one gallery shows several levels.
        out.push_back(&Unit(names[i], at, enemy, 1 + static_cast<int>(i % 5)));
        spots.push_back(at);
    }
    return out;
}

// The middle of a model's body: where every figure is solid.
Vector3 BodyPoint(const ModelRenderer& r) {
    const Model& m = r.resolvedModel();
    // The first Body part is used. Its position is in model units, so it is scaled before the
    // transform is applied; a model without such a part falls back to its own position.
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
        // This has to be a copy, because the second Grab overwrites mPixels.
        const std::vector<uint8_t> with = mPixels;
        std::vector<Vector3> bodies;
        for (ModelRenderer* m : models)
            bodies.push_back(BodyPoint(*m));
        // Hiding keeps the components alive, so the pointers and model names are still usable in
        // the checks below.
        for (ModelRenderer* m : models)
            m->SetVisible(false);
        Frames(1);
        Grab();
        for (size_t i = 0; i < models.size(); ++i) {
            const Vector3 s = cam.WorldToScreenPoint(bodies[i]);
            // Besides reporting a badly framed scene, this stops the test before an off-screen
            // point is turned into an index outside the pixel buffer.
            ASSERT_TRUE(s.x >= 0 && s.y >= 0 && s.x < mW && s.y < mH)
                << models[i]->model() << " is off the screen";
            // Screen y counts from the bottom but rows are stored from the top, with 4 bytes per
            // pixel. In a picture 960 high, y = 0 is row 959.
            const size_t at =
                (static_cast<size_t>(mH - 1 - static_cast<int>(s.y)) * mW + static_cast<int>(s.x)) * 4;
            // Sums the red, green and blue differences, at most 765, and leaves alpha out. More
            // than 30 is required, so slight changes do not count as a drawn model.
            const int diff = std::abs(with[at] - mPixels[at]) + std::abs(with[at + 1] - mPixels[at + 1]) +
                             std::abs(with[at + 2] - mPixels[at + 2]);
            EXPECT_GT(diff, 30) << models[i]->model() << " is not drawn at its place";
        }
    }
};

TEST_F(ModelRenderTest, EveryUnitKindIsDrawnWhereItStands) {
    Ground();
    const std::vector<std::string> kinds = {"Officer",  "ChairThrower", "Giant", "Dog",
                                            "StickMan", "Bomber",       "Magic"};
    const Camera& cam = MainCamera({0, 4.6f, -7.5f}, {0, 0.5f, 0.0f}, 50);
    std::vector<Vector3> spots;
    // Seven kinds fill two rows of three and leave one in the row nearest the camera.
    std::vector<ModelRenderer*> models = Gallery(kinds, true, spots, 1.6f);
    ExpectDrawnWhereTheyStand(cam, models, "render-units");
}

TEST_F(ModelRenderTest, EveryBossIsDrawnWhereItStands) {
    Ground();
    const std::vector<std::string> bosses = {"RobotGolem",          "BossMetalon",    "BossToonLizard",
                                             "BossSpiderlingVenom", "RobotFireDemon", "BossAlienSerpent",
                                             "BossAlienHorror",     "BossRobot",      "AwardBoss"};
    // Bosses stand 3.4 apart instead of 1.6, so the camera is further back and higher to fit all
    // nine.
    const Camera& cam = MainCamera({0, 11.0f, -17.0f}, {0, 0.8f, 0.0f}, 50);
    std::vector<Vector3> spots;
    std::vector<ModelRenderer*> models = Gallery(bosses, true, spots, 3.4f);
    // The last name, AwardBoss, gets a yellow of its own in place of the enemy colour.
    models.back()->SetPrimaryColor(Color::FromRgb(0xf2c230));
    ExpectDrawnWhereTheyStand(cam, models, "render-bosses");
}

}  // namespace

namespace {

TEST_F(ModelRenderTest, TheFieldSeenFromTheGameCamera) {
    Camera& cam = MainCamera({0, 24, -24}, {0, 0, -2}, 60);
    GameObject* ground = GameObject::Create("Ground");
    ground->transform().SetPosition({0, -0.5f, 1});
    auto& g = ground->AddComponent<PrimitiveRenderer>();
    g.SetSize({24, 1, 40});
    g.SetColor(Color::FromRgb(0x8fbf6a));
    // Rocks alternate between the left and right edge, from z = -10 to 12.5. Numbers 0 and 3 are
    // tall brown cylinders, the others flat grey spheres.
    for (int i = 0; i < 6; ++i) {
        GameObject* rock = GameObject::Create("Rock");
        rock->transform().SetPosition({i % 2 ? 9.5f : -9.5f, 0.4f, -10.0f + i * 4.5f});
        auto& p = rock->AddComponent<PrimitiveRenderer>();
        p.SetShape(i % 3 == 0 ? PrimitiveShape::Cylinder : PrimitiveShape::Sphere);
        p.SetSize({1.6f, i % 3 == 0 ? 2.4f : 1.0f, 1.6f});
        p.SetColor(i % 3 == 0 ? Color::FromRgb(0x6b4a2b) : Color::FromRgb(0x9a9a94));
    }
    std::vector<Vector3> locked;
    for (int row = 1; row <= 5; ++row)
        for (int col = 1; col <= 8; ++col) {
            // Columns are centred around 4.5, so x runs from -5.6 to 5.6, and the five rows run
            // from z = -9.6 to -3.2.
            const Vector3 at{(col - 4.5f) * 1.6f, 0, -9.6f + (row - 1) * 1.6f};
            GameObject* tile = GameObject::Create("Tile");
            tile->transform().SetPosition(at);
            auto& s = tile->AddComponent<SpriteRenderer>();
            // The four middle slots of the first row are open, which leaves 36 of the 40 positions
            // in the locked list.
            const bool open = row == 1 && col >= 3 && col <= 6;
            s.SetSprite(open ? (col == 4 ? "grid_tile_selected" : "grid_tile_unlocked") : "grid_tile_locked");
            s.SetSize({1.5f, 1.5f});
            if (!open) locked.push_back(at);
        }
    const char* kinds[] = {"Officer", "Giant", "Dog", "Magic"};
    for (int t = 0; t < 4; ++t)
        for (int u = 0; u < 4; ++u) {
            // Each kind stands on one open slot, columns 3 to 6, as a two by two group offset 0.3
            // from the slot's centre.
            Unit(kinds[t], {(t + 3 - 4.5f) * 1.6f + (u % 2 - 0.5f) * 0.6f, 0, -9.6f + (u / 2 - 0.5f) * 0.6f},
                 false, 1 + t);
        }
    // Four rows of ten enemies, from z = 5 to 9.8, with the boss behind them at 11.5.
    for (int i = 0; i < 40; ++i)
        Unit(i % 2 ? "StickMan" : "Bomber", {(i % 10 - 4.5f) * 1.1f, 0, 5.0f + (i / 10) * 1.6f}, true);
    Unit("RobotGolem", {0, 0, 11.5f}, true);
    Frames(2);
    Grab();
    Keep("render-field");
    // A locked slot shows its grey tile.
    const Vector3 s = cam.WorldToScreenPoint(locked[20] + Vector3{0.45f, 0, 0.45f});
    const Color c = At(static_cast<int>(s.x), static_cast<int>(s.y));
    // The gap between the strongest and weakest channel is near 0 for grey, whatever its
    // brightness.
    EXPECT_LT(std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}), 0.12f) << "grey";
    EXPECT_GT(DistinctColours(), 100);
}

}  // namespace
