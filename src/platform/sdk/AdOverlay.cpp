/*
 * Builds the screen of a running video and refreshes its countdown from the service's status in
 * every Update(). It keeps no video state itself: taps on the card and the close button go to
 * AdService, which decides what follows. Awake() finds the countdown by the name Build() gave it.
 */
#include "platform/sdk/AdOverlay.h"

#include "platform/kernel/GameObject.h"
#include "platform/sdk/AdService.h"
#include "platform/sdk/AdWidgets.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <cmath>
#include <string>

namespace platform {

AdOverlay& AdOverlay::Build() {
    GameObject& root = AdWidgets::Canvas(kName);
    Transform& t = root.transform();
    AdWidgets::Backdrop(t);

    Button& card = AdWidgets::Pill(t, "Card", "ui/card_panel", "", {0, 80}, {900, 1150});
    card.gameObject().GetComponent<Image>()->SetColor(AdWidgets::kCardColor);
    Transform& c = card.transform();
    AdWidgets::Label(c, "Tag", "HOUSE AD", {0, 500}, {800, 70}, 44, false);
    AdWidgets::Picture(c, "Art", "ui/icon_cards", {0, 170}, {460, 460}, Color::white())
        .SetRaycastTarget(false);
    AdWidgets::Label(c, "Headline", "MERGE. BATTLE. WIN.", {0, -170}, {860, 120}, 84);
    AdWidgets::Label(c, "Body", "Merge your teams and crush every formation", {0, -290}, {820, 100}, 44,
                     false);
    // This button has no listener; the click is reported by the card behind it.
    AdWidgets::Pill(c, "Play", "ui/button_green", "PLAY NOW", {0, -440}, {520, 140}).SetInteractable(false);
    card.onClick().AddListener([] { AdService::ClickAd(); });

    AdWidgets::Label(t, "Countdown", CountdownText(AdService::kVideoSeconds, false), {0, -620}, {900, 100},
                     64);
    Button& close = AdWidgets::Pill(t, "CloseBut", "ui/button_grey", "X", {440, 850}, {130, 130});
    close.onClick().AddListener([] { AdService::CloseAd(); });

    return root.AddComponent<AdOverlay>();
}

// The small subtraction absorbs rounding left by summed frame times: 3.00005 gives 3 where a plain
// ceiling would give 4. 0.2 still gives 1, and a negative rest is first raised to 0.
std::string AdOverlay::CountdownText(float seconds_left, bool rewarded) {
    if (rewarded) return "Reward earned!";
    const int whole = static_cast<int>(std::ceil(std::max(0.0f, seconds_left) - 1e-4f));
    return "Reward in " + std::to_string(whole);
}

void AdOverlay::Awake() {
    Transform* countdown = transform().Find("Countdown");
    mCountdown = countdown ? countdown->gameObject().GetComponent<Text>() : nullptr;
}

void AdOverlay::Update() {
    const AdServiceStatus status = AdService::Status();
    if (Text* text = mCountdown.get()) text->SetText(CountdownText(status.secondsLeft, status.rewarded));
}

}  // namespace platform
