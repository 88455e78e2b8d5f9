#pragma once

#include "app/Application.h"
#include "platform/console/CommandRegistry.h"
#include "platform/kernel/Engine.h"
#include "platform/kernel/Paths.h"
#include "platform/kernel/Time.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

/// Boots the real game headless in a fresh temporary data folder with a fixed seed, and drives it
/// frame by frame or through console commands, as a player would.
class GameHarness : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        mDataDir = std::filesystem::temp_directory_path() /
                   ("quibbet-game-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
        std::filesystem::remove_all(mDataDir);
        platform::Engine::Reset();
        mOptions.headless = true;
        mOptions.dataDir = mDataDir.string();
        mOptions.seed = 7;
        ASSERT_TRUE(app::Application::Initialize(mOptions));
    }
    void TearDown() override {
        platform::Engine::Reset();
        std::filesystem::remove_all(mDataDir);
    }

    /// Starts the game at its first scene and runs frames until the console would accept commands.
    void Boot(int max_frames = 600) {
        app::Application::LoadFirstScene();
        for (int i = 0; i < max_frames && !(platform::Time::frameCount() >= 1 && platform::CommandRegistry::IsReady());
             ++i)
            Frames(1);
        ASSERT_TRUE(platform::CommandRegistry::IsReady()) << "the game did not finish booting";
    }
    /// Shuts the game down (as a process exit would) and boots it again over the same data folder.
    void Restart() {
        platform::Engine::Reset();
        ASSERT_TRUE(app::Application::Initialize(mOptions));
        Boot();
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) platform::Engine::Tick(platform::Engine::HeadlessStep());
    }
    /// Runs a console command, ticking frames while it is pending (at most `max_frames`).
    static platform::CommandResult Command(const std::string& line, int max_frames = 3000) {
        platform::CommandResult r = platform::CommandRegistry::Execute(line);
        for (int i = 0; r.pending() && i < max_frames; ++i) {
            if (auto done = r.poll()) {
                r = std::move(*done);
                if (!r.pending()) break;
            }
            Frames(1);
        }
        return r;
    }
    std::string SaveFolder() const { return (mDataDir / "Save").string(); }

    std::filesystem::path mDataDir;
    app::AppOptions mOptions;
};
