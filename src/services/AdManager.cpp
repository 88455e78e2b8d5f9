/*
 * Carries a rewarded video from request to outcome. Start hooks up the service's callbacks and
 * initialises it; the initialised report triggers the first load, and a closed video, a refused
 * display or a failed load leads to the next one. The reports arrive on another thread and reach
 * the members only as jobs queued by OnMainThread, which is why the members need no lock.
 * ShowRewardVideo stores the caller's three actions, and the later reports run them from there.
 */
#include "services/AdManager.h"

#include "core/StartUp.h"
#include "hub/MainUI.h"
#include "platform/audio/AudioSource.h"
#include "platform/kernel/GameObject.h"
#include "platform/kernel/Log.h"
#include "platform/kernel/MainThreadDispatcher.h"
#include "platform/kernel/Time.h"
#include "platform/sdk/AdCommands.h"
#include "platform/sdk/AdService.h"
#include "platform/ui/Text.h"
#include "presentation/AudioManager.h"

#include <nlohmann/json.hpp>

// Build settings (src/services/CMakeLists.txt); never logged, never saved.
#ifndef QUIBBET_AD_SDK_KEY
#error "QUIBBET_AD_SDK_KEY must be defined by the build"
#endif
#ifndef QUIBBET_AD_UNIT_RW
#error "QUIBBET_AD_UNIT_RW must be defined by the build"
#endif

namespace Vantor {

AdManager* AdManager::mInstance = nullptr;

namespace {

/// Runs `work` on the manager on the main thread at the next frame, if it still exists then.
void OnMainThread(platform::Ref<AdManager> self, void (*work)(AdManager&)) {
    // `work` is a plain function pointer, so the lambdas passed in cannot capture. Details such as
    // an error code have to be used before the hop, as the two failure callbacks do with their
    // logging.
    platform::MainThreadDispatcher::Enqueue([self, work] {
        if (AdManager* manager = self.get()) work(*manager);
    });
}

}  // namespace

void AdManager::Register() {
    StartUp::AddPersistentComponent([](platform::GameObject& go) { go.AddComponent<AdManager>(); });
    platform::AdCommands::Register();
}

void AdManager::Awake() {
    if (mInstance && mInstance != this)
        platform::Log::Warning("AdManager: a second instance replaces the first as the shared one");
    mInstance = this;
    mAdUnitRW = QUIBBET_AD_UNIT_RW;
    mLastFreeVideoTime = platform::DateTime::Now();
}

void AdManager::Start() {
    // Until the initialised report arrives HaveRewardVideo answers false, so early requests take
    // the failure path.
    mIsInit = false;
    // Before initialisation, so that its report is not missed.
    RegisterCallbacks();
    platform::AdService::SetSdkKey(QUIBBET_AD_SDK_KEY);
    platform::AdService::InitializeSdk();
}

void AdManager::OnDestroy() {
    // A replaced manager must leave the callbacks alone: they may already belong to the newer
    // instance, and clearing them would cut off its reports.
    if (mInstance != this) return;
    mInstance = nullptr;
    using platform::AdService;
    // Jobs already queued for the main thread are not withdrawn here; the Ref they hold makes them
    // do nothing once the manager is gone.
    AdService::SetInitializedCallback({});
    AdService::SetRewardedAdLoadedCallback({});
    AdService::SetRewardedAdLoadFailedCallback({});
    AdService::SetRewardedAdDisplayFailedCallback({});
    AdService::SetRewardedAdDisplayedCallback({});
    AdService::SetRewardedAdClickedCallback({});
    AdService::SetRewardedAdHiddenCallback({});
    AdService::SetRewardedAdReceivedRewardCallback({});
}

void AdManager::RegisterCallbacks() {
    using platform::AdService;
    // These run on the service's thread: they log, and hand everything else to the main thread.
    const platform::Ref<AdManager> self(this);
    AdService::SetInitializedCallback(
        [self] { OnMainThread(self, [](AdManager& m) { m.OnSdkInitialized(); }); });
    // No flag is set on a load, because HaveRewardVideo asks the service itself each time.
    AdService::SetRewardedAdLoadedCallback(
        [](const std::string&) { platform::Log::Warning("OnRewardedAdLoadedEvent"); });
    AdService::SetRewardedAdLoadFailedCallback([self](const std::string&, int code) {
        platform::Log::Warning("OnRewardedAdFailedEvent:{}", code);
        OnMainThread(self, [](AdManager& m) { m.OnLoadFailed(); });
    });
    AdService::SetRewardedAdDisplayFailedCallback([self](const std::string&, int code) {
        platform::Log::Warning("OnRewardedAdDisplayFailedEvent:{}", code);
        OnMainThread(self, [](AdManager& m) { m.OnDisplayFailed(); });
    });
    AdService::SetRewardedAdDisplayedCallback([](const std::string&) {});
    AdService::SetRewardedAdClickedCallback([](const std::string&) {});
    AdService::SetRewardedAdReceivedRewardCallback(
        [self](const std::string&) { OnMainThread(self, [](AdManager& m) { m.OnReward(); }); });
    AdService::SetRewardedAdHiddenCallback(
        [self](const std::string&) { OnMainThread(self, [](AdManager& m) { m.OnHidden(); }); });
}

void AdManager::OnSdkInitialized() {
    platform::Log::Warning("AdManager: the ad service is initialised");
    mIsInit = true;
    RequestRewardVideo();
}

void AdManager::RequestRewardVideo() {
    platform::AdService::LoadRewardedAd(mAdUnitRW);
}

void AdManager::OnLoadFailed() {
    const double at = platform::Time::unscaledTime() + kReloadDelaySeconds;
    // The earliest deadline wins, so repeated failures cannot push the retry away. A failure at
    // 10.0 s sets 13.0; another at 11.0 would give 14.0, and 13.0 stays.
    if (mReloadAt < 0 || at < mReloadAt) mReloadAt = at;
}

void AdManager::Update() {
    if (mReloadAt < 0 || platform::Time::unscaledTime() < mReloadAt) return;
    // Cleared so that one deadline yields one load; left in place, every later frame would ask
    // again.
    mReloadAt = -1;
    RequestRewardVideo();
}

void AdManager::OnDisplayFailed() {
    RequestRewardVideo();
    // A second show refused while a video plays changes nothing about that video.
    if (platform::AdService::Status().showing) return;
    // No video played: the music comes back and the screen that asked hears "no video", instead of a
    // silent game and a button that did nothing.
    SetMusicVolume(1.0f);
    if (Action failed = videoPlayFailed) failed();
}

void AdManager::OnReward() {
    // A copy: the action may ask for another video, which replaces the stored ones.
    if (Action success = videoPlaySuccess) success();
}

void AdManager::OnHidden() {
    RequestRewardVideo();
    SetMusicVolume(1.0f);
    if (MainUI* hub = MainUI::mInstance) hub->SetTargetFrameRate(MainUI::FrameRateType::ui);
    // Runs last because the action may ask for another video at once: that mutes the music, and
    // restoring the volume afterwards would undo it.
    if (Action close = videoPlayClose) close();
}

void AdManager::SetMusicVolume(float volume) {
    if (AudioManager* audio = AudioManager::mInstance)
        if (platform::AudioSource* music = audio->mBGMAudio.get()) music->SetVolume(volume);
}

void AdManager::ShowRewardVideo(AdPurpose purpose, Action success, Action failed, Action close) {
    // All three are replaced together, empty ones included, so no action of an earlier request is
    // mixed into this one. They are stored before the readiness check because the failure path
    // below reads them too.
    videoPlaySuccess = std::move(success);
    videoPlayFailed = std::move(failed);
    videoPlayClose = std::move(close);
    if (HaveRewardVideo(purpose)) {
        // OnHidden or OnDisplayFailed brings the volume back, so the music stays muted until one
        // of those reports arrives.
        SetMusicVolume(0.0f);
        platform::AdService::ShowRewardedAd(mAdUnitRW);
        return;
    }
    if (mIsInit)
        if (platform::Text* text = mDebugText.get()) text->SetText(kNotLoadedText);
    // Called through a copy, since the action may request again and overwrite the stored one while
    // it runs.
    if (Action on_failed = videoPlayFailed) on_failed();
}

bool AdManager::HaveRewardVideo(AdPurpose) const {
    // The flag is tested first, so the service is not asked about a video before it is
    // initialised.
    return mIsInit && platform::AdService::IsRewardedAdReady(mAdUnitRW);
}

void AdManager::ShowTestSuite() {
    platform::AdService::ShowMediationDebugger();
}

bool AdManager::IsVideoReady() {
    return mInstance && mInstance->HaveRewardVideo(AdPurpose::For_WhatEver);
}

void AdManager::RequestVideo(Action success, Action failed, Action close) {
    if (mInstance) {
        mInstance->ShowRewardVideo(AdPurpose::For_WhatEver, std::move(success), std::move(failed),
                                   std::move(close));
        return;
    }
    // The check matters: calling an empty std::function throws.
    if (failed) failed();
}

// Works without a manager: "initialised" and "ready" are then false, while "showing" still comes
// from the service.
nlohmann::ordered_json AdManager::StateJson() {
    const AdManager* manager = mInstance;
    return {{"initialised", manager && manager->mIsInit},
            {"ready", IsVideoReady()},
            {"showing", platform::AdService::Status().showing}};
}

}  // namespace Vantor
