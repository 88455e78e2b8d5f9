#pragma once

#include "platform/console/CommandRegistry.h"
#include "platform/input/InputCommands.h"
#include "platform/input/InputSystem.h"
#include "platform/kernel/Engine.h"
#include "platform/render/Screen.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

/// An empty engine on the 1080x1920 headless screen, with the input commands registered.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Engine::Reset();
        platform::Screen::Reset();
        platform::RegisterInputCommands();
    }
    void TearDown() override {
        platform::Engine::Reset();
        platform::Screen::Reset();
    }

    static void Frames(int n) {
        for (int i = 0; i < n; ++i)
            platform::Engine::Tick(1.0f / 30.0f);
    }

    /// Runs one console line as the automation console does: the command before a frame, then a frame and a
    /// poll of its answer, until it answers (at most `max_frames` frames).
    static platform::CommandResult Run(const std::string& line, int max_frames = 30) {
        platform::CommandResult r = platform::CommandRegistry::Execute(line);
        for (int i = 0; r.pending() && i < max_frames; ++i) {
            platform::Engine::Tick(1.0f / 30.0f);
            if (auto done = r.poll()) r = std::move(*done);
        }
        EXPECT_FALSE(r.pending()) << line << " never answered";
        return r;
    }

    /// The answer's members as JSON (an error result gives {"error": ...}).
    static nlohmann::json Answer(const platform::CommandResult& r) {
        if (!r.ok) return {{"error", r.error}};
        return nlohmann::json::parse("{" + r.members + "}");
    }
};
