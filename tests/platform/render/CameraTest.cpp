/*
 * Checks the Camera's conversions between world, viewport and screen space, its matrices and rays,
 * and the choice of the main camera. Each test places cameras through MakeCamera and compares
 * projected points with values worked out by hand or with a second route through the camera's own
 * methods. Pixel results depend on the current Screen resolution, which is global, so it is reset
 * around each test. The round-trip test runs a table of camera setups against a shared list of
 * points.
 */
#include "platform/kernel/Engine.h"
#include "platform/kernel/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace platform;

namespace {

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Screen::Reset();
    }
    // The resolution is reset here too, since some tests change it and it would otherwise outlast
    // them.
    void TearDown() override {
        Engine::Reset();
        Screen::Reset();
    }
    static Camera& MakeCamera(const Vector3& position, const Vector3& euler, std::string tag = "Untagged") {
        GameObject* go = GameObject::Create("Camera");
        go->SetTag(std::move(tag));
        go->transform().SetPosition(position);
        go->transform().SetEulerAngles(euler);
        return go->AddComponent<Camera>();
    }
};

// Compares each component on its own, so a failure shows which axis is off; the tolerance applies
// per axis and not to the distance.
void ExpectNear(const Vector3& a, const Vector3& b, float tolerance, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

// One camera setup for the round-trip test. The flag orthographic decides how fovOrSize is read:
// as the half height of the view in world units when true, as the field of view in degrees when
// false.
struct CameraCase {
    const char* name;
    bool orthographic;
    float fovOrSize;
    Vector3 position;
    Vector3 euler;
    Rect viewport;
    int width, height;
};

// The field camera (tilted down from behind the player's side), a turned one, orthographic ones, and a
// camera drawing into half the screen.
const CameraCase kSetups[] = {
    {"field", false, 50.0f, {0, 14, -12}, {50, 0, 0}, {0, 0, 1, 1}, 1080, 1920},
    {"field-small-window", false, 50.0f, {0, 14, -12}, {50, 0, 0}, {0, 0, 1, 1}, 540, 960},
    {"turned", false, 35.0f, {3, 2, 1}, {-10, 130, 20}, {0, 0, 1, 1}, 1080, 2400},
    {"ortho", true, 6.0f, {0, 20, 0}, {90, 0, 0}, {0, 0, 1, 1}, 1080, 1920},
    {"ortho-turned", true, 3.0f, {-2, 5, -7}, {30, -40, 0}, {0, 0, 1, 1}, 540, 960},
    {"half-viewport", false, 60.0f, {0, 5, -10}, {20, 0, 0}, {0.5f, 0.25f, 0.5f, 0.5f}, 1080, 1920},
};

const Vector3 kPoints[] = {{0, 0, 0}, {2.5f, 0, 3}, {-4, 1, 6}, {1, 3, -2}, {0.3f, -0.5f, 8}};

}  // namespace

TEST_F(CameraTest, LooksAlongItsPlusZWithRightAndUpOnTheScreen) {
    Camera& cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    // The expected centre {540, 960} is half of the 1080 x 1920 resolution that Screen has after a
    // reset. The third component is the depth in world units, not a pixel value.
    const Vector3 centre = cam.WorldToScreenPoint({0, 0, 10});
    ExpectNear(centre, {540, 960, 10}, 1e-3f, "straight ahead is the screen centre at depth 10");
    EXPECT_GT(cam.WorldToScreenPoint({1, 0, 10}).x, 540.0f) << "+x is right";
    EXPECT_GT(cam.WorldToScreenPoint({0, 1, 10}).y, 960.0f) << "+y is up";
    EXPECT_LT(cam.WorldToScreenPoint({0, 0, -5}).z, 0.0f) << "behind the camera has negative depth";

    // The view flips z for OpenGL: a point ahead lands on the negative z axis of camera space.
    EXPECT_NEAR(cam.worldToCameraMatrix().MultiplyPoint({0, 0, 10}).z, -10.0f, 1e-4f);
    // Top edge of a 60 degree view at depth 10: tan(30) * 10.
    EXPECT_NEAR(cam.WorldToScreenPoint({0, 10 * std::tan(30 * Mathf::Deg2Rad), 10}).y, 1920.0f, 0.05f);
}

TEST_F(CameraTest, ScreenAndWorldRoundTripAndRaysPassThroughThePoint) {
    for (const CameraCase& s : kSetups) {
        SCOPED_TRACE(s.name);
        // Removes the previous setup's camera before the next is made. The resolution is then set
        // before anything is projected, as pixel results follow from it.
        Engine::Reset();
        Screen::SetResolution(s.width, s.height);
        Camera& cam = MakeCamera(s.position, s.euler);
        cam.SetOrthographic(s.orthographic);
        if (s.orthographic)
            cam.SetOrthographicSize(s.fovOrSize);
        else
            cam.SetFieldOfView(s.fovOrSize);
        cam.SetRect(s.viewport);
        const Vector3 forward = cam.transform().forward();
        for (const Vector3& p : kPoints) {
            const Vector3 screen = cam.WorldToScreenPoint(p);
            // Points at or before the near plane are left out, because the ray checks below need
            // the point to lie ahead of the ray's origin on that plane.
            if (screen.z <= cam.nearClipPlane()) continue;  // behind this camera
            ExpectNear(cam.ScreenToWorldPoint(screen), p, 2e-3f, "screen -> world");
            ExpectNear(cam.ViewportToScreenPoint(cam.WorldToViewportPoint(p)), screen, 1e-2f,
                       "viewport -> screen");
            // Depth is measured along the view direction and not as the straight distance to the
            // camera, so points on a plane parallel to the screen share one z.
            EXPECT_NEAR(screen.z, Vector3::Dot(p - s.position, forward), 1e-3f)
                << "z is the depth along forward";

            const Ray ray = cam.ScreenPointToRay(screen);
            EXPECT_NEAR(ray.direction.magnitude(), 1.0f, 1e-5f);
            // The direction has length 1, so this dot product is the distance along the ray at
            // which it passes closest to the point. GetPoint at that distance must then give the
            // point itself.
            const float along = Vector3::Dot(p - ray.origin, ray.direction);
            EXPECT_GT(along, 0.0f) << "the point lies ahead of the ray's origin";
            ExpectNear(ray.GetPoint(along), p, 2e-3f, "the ray passes through the point");
            EXPECT_NEAR(Vector3::Dot(ray.origin - s.position, forward), cam.nearClipPlane(), 1e-3f)
                << "rays start on the near plane";

            // The matrices the renderer uses put the point on the same screen spot.
            float w = 0;
            const Vector3 clip = cam.viewProjectionMatrix().MultiplyPoint4(p, w);
            // Dividing by w gives coordinates from -1 to 1 across the viewport, which are then
            // scaled into the camera's pixel rectangle. In the half-viewport setup a clip x of 0
            // becomes 540 + 0.5 * 540 = 810.
            const Rect px = cam.pixelRect();
            // Far off-screen points carry float rounding in proportion to their size.
            EXPECT_NEAR(px.x + (clip.x / w + 1) * 0.5f * px.width, screen.x,
                        0.05f + 1e-5f * std::fabs(screen.x));
            EXPECT_NEAR(px.y + (clip.y / w + 1) * 0.5f * px.height, screen.y,
                        0.05f + 1e-5f * std::fabs(screen.y));
            // Normalised depth between -1 and 1 means the point lies between the near and far
            // planes, following the OpenGL range.
            EXPECT_GT(clip.z / w, -1.0f);
            EXPECT_LT(clip.z / w, 1.0f);
        }
    }
}

TEST_F(CameraTest, OrthographicSizeIsHalfTheViewHeightAndViewportsPlaceTheImage) {
    Camera& ortho = MakeCamera({0, 0, -10}, {0, 0, 0});
    ortho.SetOrthographic(true);
    ortho.SetOrthographicSize(5);
    EXPECT_NEAR(ortho.WorldToScreenPoint({0, 5, 0}).y, 1920.0f, 1e-2f);
    // The half width is the half height times the aspect: 5 * 1080 / 1920 = 2.8125 units, which
    // must land on the right edge.
    EXPECT_NEAR(ortho.WorldToScreenPoint({5 * 1080.0f / 1920.0f, 0, 0}).x, 1080.0f, 1e-2f);
    EXPECT_NEAR(ortho.WorldToScreenPoint({0, 0, 30}).y, 960.0f, 1e-3f)
        << "depth does not shrink an orthographic view";

    Camera& right_half = MakeCamera({0, 0, 0}, {0, 0, 0});
    right_half.SetRect({0.5f, 0, 0.5f, 1});
    EXPECT_EQ(right_half.pixelRect(), Rect(540, 0, 540, 1920));
    EXPECT_FLOAT_EQ(right_half.aspect(), 540.0f / 1920.0f);
    // A point straight ahead appears in the middle of the camera's own rectangle, 540 + 270 = 810,
    // and not in the middle of the screen.
    EXPECT_NEAR(right_half.WorldToScreenPoint({0, 0, 4}).x, 810.0f, 1e-3f);
    // Across, 0.8 to 1.3 is cut to 0.8 to 1, giving x 864 and width 216. Upwards, -1 to 2 is cut
    // to 0 to 1, the full 1920.
    right_half.SetRect({0.8f, -1, 0.5f, 3});
    EXPECT_EQ(right_half.pixelRect(), Rect(864, 0, 216, 1920)) << "a viewport is clamped to the screen";
}

TEST_F(CameraTest, MainIsTheEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& ui = MakeCamera({0, 0, 0}, {0, 0, 0});
    // The raised depth puts this camera after the field camera in the list checked below, although
    // it was created first.
    ui.SetDepth(5);
    EXPECT_EQ(Camera::main(), nullptr) << "an untagged camera is not the main one";
    Camera& field = MakeCamera({0, 10, -10}, {45, 0, 0}, "MainCamera");
    EXPECT_EQ(Camera::main(), &field);

    std::vector<Camera*> all;
    Camera::GetAllCameras(all);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], &field) << "lower depth draws first";

    field.SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    field.SetEnabled(true);
    field.gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr) << "a camera on an inactive object is not used";
    field.gameObject().SetActive(true);
    ASSERT_EQ(Camera::main(), &field);
    Object::DestroyImmediate(&field.gameObject());
    EXPECT_EQ(Camera::main(), nullptr);
    // The vector still holds two entries from the earlier call. The result must be the one
    // remaining camera, so GetAllCameras replaces the contents and does not append.
    Camera::GetAllCameras(all);
    EXPECT_EQ(all, std::vector<Camera*>{&ui});
}

TEST_F(CameraTest, ScreenRefusesEmptySizes) {
    Screen::SetResolution(540, 960);
    // A zero width must leave the earlier 540 x 960 in force; an accepted zero would also spoil
    // every aspect worked out from it.
    Screen::SetResolution(0, 960);
    Screen::SetDpi(-3);
    EXPECT_EQ(Screen::width(), 540);
    EXPECT_EQ(Screen::height(), 960);
    EXPECT_GT(Screen::dpi(), 0.0f);
}
