/*
 * Boots the whole game through the harness and reads its sound state back through the `audio`
 * console command. It launches twice: first as a new account with both switches off, then after
 * the switches are saved as on.
 */
#include "core/AccountConfig.h"
#include "presentation/AudioManager.h"
#include "support/GameHarness.h"

#include <nlohmann/json.hpp>

using namespace Vantor;

namespace {

class AudioBootTest : public GameHarness {
protected:
    nlohmann::json Audio() {
        const platform::CommandResult r = Command("audio");
        EXPECT_TRUE(r.ok) << r.error;
        // The command gives its members without the outer braces, so they are added here to make a
        // JSON object.
        return r.ok ? nlohmann::json::parse("{" + r.members + "}") : nlohmann::json::object();
    }
};

}  // namespace

TEST_F(AudioBootTest, TheBootAppliesTheRecordsSwitchesNewAccountsBeingSilent) {
    Boot();
    ASSERT_TRUE(AudioManager::mInstance) << "the loading scene made no AudioManager";
    nlohmann::json a = Audio();
    EXPECT_EQ(a["driver"], "dummy");
    EXPECT_EQ(a["bgmOn"], false);
    EXPECT_EQ(a["audioOn"], false);
    EXPECT_EQ(a["music"]["clip"], "BGM");
    EXPECT_EQ(a["music"]["state"], "paused");
    EXPECT_EQ(a["music"]["time"], 0.0);

    // Switched on in the record (as the settings panel stores it), the next launch plays the music.
    AccountConfig::SetValue(AccountConfig::kBGMOn, "True");
    AccountConfig::SetValue(AccountConfig::kAudioOn, "True");
    // The restarted game takes the switches from the saved record, so the save must succeed first.
    ASSERT_EQ(AccountConfig::SaveAccount(), DataManager::SaveResult::Saved);
    Restart();
    Frames(3);
    a = Audio();
    EXPECT_EQ(a["bgmOn"], true);
    EXPECT_EQ(a["audioOn"], true);
    EXPECT_EQ(a["music"]["state"], "playing");
    EXPECT_GT(a["music"]["time"].get<double>(), 0.0);
}
