#pragma once

#include "platform/kernel/Color.h"
#include "platform/kernel/Engine.h"
#include "platform/kernel/GameObject.h"
#include "platform/kernel/Quaternion.h"
#include "platform/kernel/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/render/gl/Renderer.h"
#include "platform/render/gl/Window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

/// The real renderer drawing offscreen (SDL's offscreen driver over EGL and Mesa), a small portrait picture.
class OffscreenFixture : public ::testing::Test {
protected:
    static constexpr int kWidth = 540;
    static constexpr int kHeight = 960;

    void SetUp() override {
        platform::Engine::Reset();
        platform::WindowOptions options;
        options.offscreen = true;
        options.width = kWidth;
        options.height = kHeight;
        std::string error;
        // Only a machine without EGL or Mesa lacks this; scripts/install-deps installs both.
        if (!platform::Window::Open(options, error)) GTEST_SKIP() << "no offscreen OpenGL here: " << error;
        ASSERT_TRUE(platform::Renderer::Install(error)) << error;
    }
    void TearDown() override {
        platform::Engine::Reset();
        platform::Renderer::Uninstall();
        platform::Window::Close();
    }

    static void Frames(int n) {
        for (int i = 0; i < n; ++i)
            platform::Engine::Tick(1.0f / 30.0f);
    }

    /// The last frame; fails the test when there is none.
    void Grab() { ASSERT_TRUE(platform::Renderer::ReadPixels(mPixels, mW, mH)); }
    /// Pixel at screen coordinates (origin bottom-left, as the Screen and cameras count).
    platform::Color At(int x, int y) const {
        x = std::clamp(x, 0, mW - 1);
        y = std::clamp(y, 0, mH - 1);
        const size_t i = (static_cast<size_t>(mH - 1 - y) * mW + x) * 4;
        return {mPixels[i] / 255.0f, mPixels[i + 1] / 255.0f, mPixels[i + 2] / 255.0f, 1.0f};
    }
    /// Distinct colours in the frame (coarsely quantised): a blank or uniform frame has very few.
    int DistinctColours() const {
        std::vector<bool> seen(4096, false);
        int n = 0;
        for (size_t i = 0; i + 3 < mPixels.size(); i += 4) {
            const int key = (mPixels[i] >> 4) << 8 | (mPixels[i + 1] >> 4) << 4 | (mPixels[i + 2] >> 4);
            if (!seen[key]) seen[key] = true, ++n;
        }
        return n;
    }
    /// Writes the last frame to build/screenshots/NAME.png for people to look at.
    static void Keep(const std::string& name) {
        const std::string dir = std::string(QUIBBET_SOURCE_DIR) + "/build/screenshots";
        std::string error;
        EXPECT_TRUE(platform::Renderer::WriteScreenshot(dir + "/" + name + ".png", error)) << error;
    }

    static platform::Camera& MainCamera(const platform::Vector3& position, const platform::Vector3& look_at,
                                        float fov = 50.0f) {
        platform::GameObject* go = platform::GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        go->transform().SetPosition(position);
        go->transform().SetRotation(platform::Quaternion::LookRotation(look_at - position));
        auto& cam = go->AddComponent<platform::Camera>();
        cam.SetFieldOfView(fov);
        cam.SetClipPlanes(0.3f, 200.0f);
        cam.SetBackgroundColor(platform::Color::FromRgb(0xbfd8e8));
        return cam;
    }

    std::vector<uint8_t> mPixels;
    int mW = 0, mH = 0;
};
