/*
 * Builds a full-screen panel with one multi-line text and rewrites that text from the service's
 * status in every Update(). Build() creates the widgets by name and Awake() finds the text again
 * by that name, so "State" must stay the same in both. Describe() supplies the first text as well
 * as the later ones.
 */
#include "platform/sdk/AdDebugger.h"

#include "platform/kernel/GameObject.h"
#include "platform/sdk/AdService.h"
#include "platform/sdk/AdWidgets.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"

#include <fmt/format.h>

namespace platform {
namespace {

const char* YesNo(bool b) {
    return b ? "yes" : "no";
}

}  // namespace

AdDebugger& AdDebugger::Build() {
    // A root of this name without the component does not count as open, and a new screen is built.
    if (GameObject* open = UI::FindByPath(kName))
        if (AdDebugger* debugger = open->GetComponent<AdDebugger>()) return *debugger;
    GameObject& root = AdWidgets::Canvas(kName);
    Transform& t = root.transform();
    AdWidgets::Backdrop(t);
    AdWidgets::Picture(t, "Window", "ui/card_panel", {0, 0}, {960, 1400}, AdWidgets::kCardColor);
    AdWidgets::Label(t, "Title", "AD SERVICE", {0, 580}, {880, 110}, 80);
    Text& lines = AdWidgets::Label(t, "State", Describe(), {0, 40}, {860, 900}, 44, false);
    lines.SetAlignment(TextAnchor::UpperLeft);
    Button& close = AdWidgets::Pill(t, "CloseBut", "ui/button_green", "CLOSE", {0, -560}, {420, 140});
    // The listener holds a Ref and tests it, so a screen that is already gone is left alone.
    close.onClick().AddListener([go = Ref<GameObject>(&root)] {
        if (GameObject* g = go.get()) Object::Destroy(g);
    });
    // Added last, so the "State" label exists by the time Awake() looks for it.
    return root.AddComponent<AdDebugger>();
}

std::string AdDebugger::Describe() {
    const AdServiceStatus s = AdService::Status();
    return fmt::format(
        "Service key: {}\nInitialised: {}{}\nRewarded videos loading: {}\nRewarded videos ready: {}\n"
        "Showing: {}{}\nLoads: {}, failed: {}\nVideos shown: {}\nSomeone at the screen: {}",
        s.keySet ? "set" : "missing", YesNo(s.initialized), s.initializing ? " (initialising)" : "",
        s.loading, s.ready, YesNo(s.showing), s.showing ? fmt::format(" ({:.1f} s left)", s.secondsLeft) : "",
        s.loads, s.loadFailures, s.shown, YesNo(AdService::PlayerPresent()));
}

void AdDebugger::Awake() {
    Transform* state = transform().Find("State");
    mText = state ? state->gameObject().GetComponent<Text>() : nullptr;
}

void AdDebugger::Update() {
    if (Text* text = mText.get()) text->SetText(Describe());
}

}  // namespace platform
