#pragma once

#include "platform/kernel/Component.h"
#include "platform/kernel/Ref.h"

namespace platform {

class Text;

/// The full-screen screen of a shown house video: dark backdrop, the ad's card (tapping it is a click), the
/// countdown to the reward and the close button "CloseBut". The service builds it when a video shows and
/// removes it when the video is hidden.
class AdOverlay : public ComponentT<AdOverlay> {
public:
    AdOverlay() = default;
    /// The copy finds its own parts.
    AdOverlay(const AdOverlay& other) : ComponentT(other) {}

    static constexpr const char* kName = "AdOverlay";

    /// Builds the overlay as the root "AdOverlay", kept across scene loads.
    static AdOverlay& Build();
    /// "Reward in N" while the video runs (N whole seconds, rounded up), then "Reward earned!".
    static std::string CountdownText(float seconds_left, bool rewarded);

    void Awake() override;
    void Update() override;

private:
    Ref<Text> mCountdown;
};

}  // namespace platform
