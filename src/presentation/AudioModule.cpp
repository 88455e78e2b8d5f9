/*
 * Connects the game's sound to the console and to the template system. The "audio" command reads
 * the live manager and answers with a JSON snapshot of the music, the player pool and the sounds
 * now playing. The builders turn the JSON fields of a template into components. They share one
 * contract: check each field first, return false with `error` set on the first problem, and add
 * the component only after that, so a rejected description leaves the target object without it.
 */
#include "presentation/AudioModule.h"

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/console/CommandJson.h"
#include "platform/console/CommandRegistry.h"
#include "platform/kernel/GameObject.h"
#include "platform/kernel/Resources.h"
#include "platform/kernel/TemplateFactory.h"
#include "presentation/AudioBGMChange.h"
#include "presentation/AudioManager.h"
#include "presentation/AudioManagerLoader.h"
#include "presentation/AudioObject.h"
#include "presentation/AudioSoundBank.h"
#include "presentation/AudioSoundPlay.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace Vantor {
namespace {

using Json = nlohmann::json;
using OJson = nlohmann::ordered_json;

// Stopped leaves the switch and shares the final return, which also answers for a value outside
// the enum. With no default label, compilers can still warn when a new state is not handled.
const char* StateName(platform::AudioSourceState state) {
    switch (state) {
        case platform::AudioSourceState::Playing:
            return "playing";
        case platform::AudioSourceState::Paused:
            return "paused";
        case platform::AudioSourceState::Stopped:
            break;
    }
    return "stopped";
}

/// Seconds to the millisecond, so answers stay short and stable.
double Rounded(double seconds) {
    // For example 1.23456 becomes 1234.56, rounds to 1235 and returns 1.235. Volumes and
    // coordinates go through it as well.
    return std::round(seconds * 1000.0) / 1000.0;
}

// A source without a clip gives JSON null, so the "clip" key is present either way.
OJson ClipName(const platform::AudioClipPtr& clip) {
    return clip ? OJson(clip->name()) : OJson(nullptr);
}

platform::CommandResult AudioAnswer(const platform::CommandArgs&) {
    const AudioManager* manager = AudioManager::mInstance;
    if (!manager) return platform::CommandResult::Error("no AudioManager");
    // The ordered JSON type keeps keys in insertion order, so the answer reads in the order of the
    // assignments below.
    OJson answer;
    answer["driver"] = platform::AudioSystem::DriverName();
    answer["bgmOn"] = manager->mIsBGMOn;
    answer["audioOn"] = manager->mIsAudioOn;
    // Stays null when the manager has no music source. Otherwise "audible" needs both a playing
    // source and a volume above zero: a track faded to 0 reports state "playing" but audible
    // false.
    OJson music = nullptr;
    if (const platform::AudioSource* bgm = manager->mBGMAudio.get())
        music = {{"clip", ClipName(bgm->clip())}, {"state", StateName(bgm->state())},
                 {"time", Rounded(bgm->time())},  {"volume", Rounded(bgm->volume())},
                 {"loop", bgm->loop()},           {"audible", bgm->isPlaying() && bgm->volume() > 0.0f}};
    answer["music"] = music;
    // Empty references in the pool are skipped, so "players" can be smaller than the size of
    // mAudioList.
    int players = 0, in_use = 0;
    for (const platform::Ref<AudioObject>& player : manager->mAudioList)
        if (player) {
            ++players;
            in_use += player->mIsInUse ? 1 : 0;
        }
    answer["players"] = players;
    answer["inUse"] = in_use;
    OJson sounds = OJson::array();
    for (AudioObject* player : manager->PlayingAudio()) {
        const platform::AudioSource* source = player->audioSource();
        const platform::Vector3 p = player->transform().position();
        // "left" is what remains of the player's reservation, not of the clip; the two can differ.
        sounds.push_back({{"clip", ClipName(source->clip())},
                          {"volume", Rounded(source->volume())},
                          {"time", Rounded(source->time())},
                          {"left", Rounded(player->mCurrentTime)},
                          {"position", {Rounded(p.x), Rounded(p.y), Rounded(p.z)}}});
    }
    answer["sounds"] = std::move(sounds);
    return platform::OkJson(answer);
}

/// A game sound named by `field`, or false with `error` set.
bool ReadClip(const Json& fields, const char* field, platform::AudioClipPtr& out, std::string& error) {
    const auto it = fields.find(field);
    if (it == fields.end() || !it->is_string()) {
        error = std::string("\"") + field + "\" must name a sound";
        return false;
    }
    out = AudioSoundBank::Clip(it->get<std::string>());
    // dump() writes the name with its JSON quotes, so the message shows exactly what the template
    // contained.
    if (!out) error = "no sound named " + it->dump();
    return out != nullptr;
}

// Accepts "type" for each component on top of the listed names. Json keeps its keys sorted, so
// with two unknown fields "zoom" and "aim" the error names "aim", whatever their order in the
// template.
bool OnlyFields(const Json& fields, std::initializer_list<const char*> allowed, std::string& error) {
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        bool known = it.key() == "type";
        for (const char* name : allowed)
            known = known || it.key() == name;
        if (!known) {
            error = "unknown field \"" + it.key() + "\"";
            return false;
        }
    }
    return true;
}

bool BuildSoundPlay(const Json& fields, platform::GameObject& target, std::string& error) {
    platform::AudioClipPtr clip;
    // The order matters for the message: an unknown field is reported before a missing or wrong
    // clip.
    if (!OnlyFields(fields, {"clip"}, error) || !ReadClip(fields, "clip", clip, error)) return false;
    target.AddComponent<AudioSoundPlay>().mAudioClip = std::move(clip);
    return true;
}

bool BuildBGMChange(const Json& fields, platform::GameObject& target, std::string& error) {
    if (!OnlyFields(fields, {"clips", "playWhenStart"}, error)) return false;
    const auto clips = fields.find("clips");
    if (clips == fields.end() || !clips->is_array()) {
        error = "\"clips\" must be a list of sound names";
        return false;
    }
    std::vector<platform::AudioClipPtr> music;
    for (const Json& name : *clips) {
        platform::AudioClipPtr clip;
        // Wraps each entry as {"clip": name} to reuse ReadClip's checks, so errors about an entry
        // speak of "clip" and not "clips". Order and duplicates are kept, and an empty list is
        // accepted.
        if (!ReadClip(Json{{"clip", name}}, "clip", clip, error)) return false;
        music.push_back(std::move(clip));
    }
    // The type is checked here because value() below throws when the field exists but is not a
    // boolean; it uses the default only for an absent field.
    const auto play = fields.find("playWhenStart");
    if (play != fields.end() && !play->is_boolean()) {
        error = "\"playWhenStart\" must be true or false";
        return false;
    }
    auto& change = target.AddComponent<AudioBGMChange>();
    change.mBGM = std::move(music);
    change.mIsPlayWhenStart = fields.value("playWhenStart", false);
    return true;
}

bool BuildManagerLoader(const Json& fields, platform::GameObject& target, std::string& error) {
    if (!OnlyFields(fields, {"template"}, error)) return false;
    // Stays null when the field is absent, which the loader takes as a request for the built-in
    // template. A path that is given but cannot be loaded is an error instead of a silent
    // fallback.
    platform::GameObject* manager_template = nullptr;
    if (const auto it = fields.find("template"); it != fields.end()) {
        if (!it->is_string()) {
            error = "\"template\" must be a template path";
            return false;
        }
        manager_template = platform::Resources::TryLoad(it->get<std::string>());
        if (!manager_template) {
            error = "no template " + it->dump();
            return false;
        }
    }
    target.AddComponent<AudioManagerLoader>().mAudioManager = manager_template;
    return true;
}

}  // namespace

// These strings are the names that the console and templates use; renaming a C++ class does not
// change them.
void AudioModule::Register() {
    platform::CommandRegistry::Register("audio", "audio", AudioAnswer);
    platform::TemplateFactory::RegisterComponent("AudioSoundPlay", BuildSoundPlay);
    platform::TemplateFactory::RegisterComponent("AudioBGMChange", BuildBGMChange);
    platform::TemplateFactory::RegisterComponent("AudioManagerLoader", BuildManagerLoader);
}

}  // namespace Vantor
