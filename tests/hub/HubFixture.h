#pragma once

#include "core/AccountConfig.h"
#include "hub/MainUI.h"
#include "platform/kernel/DateTime.h"
#include "support/GameHarness.h"

#include <nlohmann/json.hpp>

#include <string>

namespace Vantor::testing {

/// The real game booted headless on a fixed wall clock, with short-hands for the console.
class HubTest : public GameHarness {
protected:
    /// An even minute: the daily gift of this clock would be the team offer.
    static platform::DateTime Day0() { return platform::DateTime(2026, 3, 10, 10, 0, 0); }

    void SetUp() override {
        SetNow(Day0());
        GameHarness::SetUp();
    }
    void TearDown() override {
        GameHarness::TearDown();
        platform::DateTime::SetNowOverride(std::nullopt);
    }

    static void SetNow(const platform::DateTime& now) { platform::DateTime::SetNowOverride(now); }

    /// The answer's members as an object.
    static nlohmann::json Answer(const platform::CommandResult& r) {
        EXPECT_TRUE(r.ok) << r.error;
        return r.ok ? nlohmann::json::parse("{" + r.members + "}") : nlohmann::json::object();
    }
    static nlohmann::json State() { return Answer(Command("state"))["state"]; }
    /// Runs frames until no panel is in the middle of its show or hide animation, as a player waits for it.
    static void Settle() {
        for (int i = 0; i < 120 && MainUI::mInstance && !MainUI::mInstance->IsSettled(); ++i)
            Frames(1);
    }
    /// Clicks through the UI once the panels are at rest; the test fails when the press does not reach the
    /// button.
    static void Click(const std::string& path) {
        Settle();
        const platform::CommandResult r = Command("click " + path);
        ASSERT_TRUE(r.ok) << path << ": " << r.error;
    }
    static int Money() { return AccountConfig::GetInt(AccountConfig::kMoney, -1); }
    static std::string Value(const std::string& key) { return AccountConfig::GetString(key, "<missing>"); }
    /// Takes card 1 of the team reveal (the first start opens it with the weekly team), freeing the hub.
    static void TakeCard1() {
        Click("MainUI/GetTeamPanel/Card1/TakeButton");
        Settle();
    }
    /// Runs a whole transition to the next battle.
    static void NextBattle() {
        ASSERT_NE(MainUI::mInstance, nullptr);
        MainUI::mInstance->NextBattle(-1);
        Frames(80);
        ASSERT_FALSE(MainUI::mInstance->IsInTransition());
    }
};

}  // namespace Vantor::testing
