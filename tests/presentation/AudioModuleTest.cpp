/*
 * Checks the sound module from outside, through the `audio` console command and through components
 * built from scene data. The command answers from the living AudioManager, so a loader must have
 * made one first. Scene data goes through TemplateFactory, which builds a template to instantiate
 * or gives null and a reason. The instantiated components then act on the manager.
 */
#include "presentation/AudioFixture.h"

#include "platform/console/CommandRegistry.h"
#include "platform/kernel/TemplateFactory.h"
#include "presentation/AudioBGMChange.h"
#include "presentation/AudioModule.h"
#include "presentation/AudioSoundBank.h"
#include "presentation/AudioSoundPlay.h"

#include <nlohmann/json.hpp>

using namespace Vantor;
using platform::GameObject;
using Vantor::testing::AudioTest;

namespace {

class AudioModuleTest : public AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        AudioModule::Register();
    }
    static nlohmann::json Answer(const std::string& line) {
        const platform::CommandResult r = platform::CommandRegistry::Execute(line);
        EXPECT_TRUE(r.ok) << r.error;
        // The answer's members come without braces, which are added here so that they parse as one
        // object.
        return nlohmann::json::parse("{" + r.members + "}");
    }
};

}  // namespace

TEST_F(AudioModuleTest, TheAudioCommandTellsWhatAPlayerHears) {
    // With no manager in the scene the command fails with a reason instead of answering with
    // default values.
    const platform::CommandResult none = platform::CommandRegistry::Execute("audio");
    EXPECT_FALSE(none.ok);
    EXPECT_EQ(none.error, "no AudioManager");

    // The switches differ on purpose, so an answer that mixed up music and sounds would show.
    GivenSwitches("False", "True");
    AudioManager& m = LoadManager();
    m.UpdateAudioSetting();
    Frames(1);
    m.PlayAudio(m.mRobotDown, {1.5f, 0, -9.6f});
    m.PlayAudio(m.mPerfect, {});
    Frames(3);
    const nlohmann::json a = Answer("audio");
    EXPECT_EQ(a["driver"], "dummy");
    EXPECT_EQ(a["bgmOn"], false);
    EXPECT_EQ(a["audioOn"], true);
    EXPECT_EQ(a["music"]["clip"], AudioSoundBank::kBGM);
    EXPECT_EQ(a["music"]["state"], "paused");
    EXPECT_EQ(a["music"]["volume"], 1.0);
    // The volume is still 1.0, so "audible" has to take the paused state into account as well.
    EXPECT_EQ(a["music"]["audible"], false);
    EXPECT_EQ(a["players"], 2);
    EXPECT_EQ(a["inUse"], 2);
    ASSERT_EQ(a["sounds"].size(), 2u);
    EXPECT_EQ(a["sounds"][0]["clip"], AudioSoundBank::kRobotDown);
    EXPECT_EQ(a["sounds"][0]["volume"], 1.0);
    EXPECT_EQ(a["sounds"][0]["position"], nlohmann::json::parse("[1.5, 0, -9.6]"));
    // What is left of the 3 s reservation after three frames: 3 - 3/30 = 2.9.
    EXPECT_NEAR(a["sounds"][0]["left"].get<double>(), 2.9, 1e-3);
    EXPECT_EQ(a["sounds"][1]["clip"], AudioSoundBank::kPerfect);

    // 18 frames, or 0.6 s, have now passed since both sounds began. "sounds" lists only what is
    // still playing, while "inUse" counts reservations, which last the full 3 s.
    Frames(15);  // the thud is over, its player still reserved; the chime rings on
    const nlohmann::json later = Answer("audio");
    ASSERT_EQ(later["sounds"].size(), 1u);
    EXPECT_EQ(later["sounds"][0]["clip"], AudioSoundBank::kPerfect);
    EXPECT_EQ(later["inUse"], 2);
}

TEST_F(AudioModuleTest, SceneDataCanAddButtonSoundsMusicChangesAndLoaders) {
    std::string error;
    GameObject* built =
        platform::TemplateFactory::Build(nlohmann::json::parse(R"({"name": "Button", "components": [
            {"type": "AudioSoundPlay", "clip": "CarClip"},
            {"type": "AudioBGMChange", "clips": ["BGM", "WinCip"], "playWhenStart": true}]})"),
                                         "button.json", error);
    ASSERT_TRUE(built) << error;
    GameObject* loader = platform::TemplateFactory::Build(
        nlohmann::json::parse(R"({"name": "Loader", "components": [{"type": "AudioManagerLoader"}]})"),
        "loader.json", error);
    ASSERT_TRUE(loader) << error;
    EXPECT_EQ(built->GetComponent<AudioSoundPlay>()->mAudioClip->name(), "CarClip");
    const AudioBGMChange* change = built->GetComponent<AudioBGMChange>();
    ASSERT_EQ(change->mBGM.size(), 2u);
    EXPECT_EQ(change->mBGM[1]->name(), "WinCip");
    EXPECT_TRUE(change->mIsPlayWhenStart);

    // A scene made from it: the loader makes the manager, the button plays through it.
    GameObject::Instantiate(*loader);
    GameObject* button = GameObject::Instantiate(*built);
    // These frames let the loader's copy make the manager, which the button's components need
    // before they are clicked.
    Frames(2);
    ASSERT_TRUE(AudioManager::mInstance);
    button->GetComponent<AudioSoundPlay>()->OnClickPlay();
    ASSERT_EQ(AudioManager::mInstance->PlayingAudio().size(), 1u);
    EXPECT_EQ(AudioManager::mInstance->PlayingAudio()[0]->audioSource()->clip()->name(), "CarClip");
    // The index counts from 0 within the component's own "clips" list, so 1 picks "WinCip" and,
    // with two clips, 2 is already past the end.
    button->GetComponent<AudioBGMChange>()->OnClickChangeBGMIndex(1);
    EXPECT_EQ(AudioManager::mInstance->mBGMAudio->clip()->name(), "WinCip");
    button->GetComponent<AudioBGMChange>()->OnClickChangeBGMIndex(2);  // outside the list: ignored
    EXPECT_EQ(AudioManager::mInstance->mBGMAudio->clip()->name(), "WinCip");

    // Each row pairs a faulty component with a part of the message it must give: an unknown sound,
    // a missing field, a wrong type, an extra field and an unknown template.
    const std::pair<const char*, const char*> bad[] = {
        {R"({"type": "AudioSoundPlay", "clip": "Nope"})", "no sound named \"Nope\""},
        {R"({"type": "AudioSoundPlay"})", "\"clip\" must name a sound"},
        {R"({"type": "AudioBGMChange", "clips": "BGM"})", "\"clips\" must be a list of sound names"},
        {R"({"type": "AudioBGMChange", "clips": [], "loud": 1})", "unknown field \"loud\""},
        {R"({"type": "AudioManagerLoader", "template": "Audio/Nothing"})", "no template \"Audio/Nothing\""}};
    for (const auto& [component, reason] : bad) {
        // Cleared for each row, so that a message left from the row before can't satisfy the
        // check.
        error.clear();
        const auto doc =
            nlohmann::json::parse(std::string(R"({"name": "X", "components": [)") + component + "]}");
        EXPECT_FALSE(platform::TemplateFactory::Build(doc, "bad.json", error)) << component;
        // Only a part of the message is compared, which leaves it free to add where the fault was
        // found.
        EXPECT_NE(error.find(reason), std::string::npos) << error;
    }
}
