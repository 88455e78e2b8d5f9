/*
 * Lays out a hidden window of four gold packs and credits the pack whose button is clicked. Build
 * creates the widgets and Awake finds the buttons again by path, so the names used in the two must
 * agree. Each pack handler passes a zero-based index to GivePack, which updates the account, saves
 * it and then refreshes the main panel. Only the handler of the back button hides the window, so
 * several packs can be taken in a row.
 */
#include "grid/GoldPanel.h"

#include "core/AccountConfig.h"
#include "core/UiBuilder.h"
#include "grid/MainPanel.h"
#include "platform/kernel/GameObject.h"
#include "platform/kernel/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

#include <fmt/format.h>

namespace Vantor {

GoldPanel* GoldPanel::mInstance = nullptr;

namespace {

using platform::Color;

const Color kBackdrop = Color(0, 0, 0, 0.6f);
const Color kWindow = Color::FromRgb(0x243b6b);
const Color kPack = Color::FromRgb(0x31508c);
const Color kTake = Color::FromRgb(0x45c45a);

}  // namespace

GoldPanel& GoldPanel::Build(platform::Transform& canvas) {
    platform::GameObject& panel = UiBuilder::Stretch(canvas, "GoldPanel");
    platform::Transform& root = panel.transform();
    UiBuilder::FullImage(root, "Backdrop", "ui/white", kBackdrop);
    UiBuilder::Image(root, "Window", "ui/card_panel", {0.5f, 0.5f}, {0, 0}, {900, 1240}, kWindow);
    UiBuilder::Label(root, "Title", "GOLD", {0.5f, 0.5f}, {0, 530}, {700, 110}, 88);
    // Rows are 230 apart and 200 tall, which leaves a gap of 30: pack 1 sits at y 330 and pack 4
    // at 330 - 690 = -360. Names count from 1 while kPackGold counts from 0.
    for (size_t i = 0; i < kPackGold.size(); ++i) {
        const float y = 330.0f - 230.0f * static_cast<float>(i);
        platform::Image& pack = UiBuilder::Image(root, "Pack" + std::to_string(i + 1), "ui/card_panel",
                                                 {0.5f, 0.5f}, {0, y}, {800, 200}, kPack);
        UiBuilder::Decor(pack.transform(), "Coin", "ui/coin_pile", {0.0f, 0.5f}, {110, 0}, {150, 150});
        UiBuilder::Label(pack.transform(), "Amount", fmt::format("{} GOLD", kPackGold[i]), {0.5f, 0.5f},
                         {-40, 0}, {380, 100}, 60);
        UiBuilder::Button(pack.transform(), "Button", "ui/button_green", "GET", {1.0f, 0.5f}, {-130, 0},
                          {220, 110}, kTake);
    }
    UiBuilder::Button(root, "BackBut", "ui/button_grey", "BACK", {0.5f, 0.5f}, {0, -520}, {360, 120},
                      Color::white());
    // Added after the children, because Awake looks them up by path.
    auto& component = panel.AddComponent<GoldPanel>();
    panel.SetActive(false);
    return component;
}

void GoldPanel::Awake() {
    BasePanel::Awake();
    mInstance = this;
    // A path that leads to no child, or to one without a Button, is skipped silently, so a renamed
    // widget shows up only as a dead button. The listener copies `action`, which outlives this
    // call.
    auto wire = [this](const std::string& path, void (GoldPanel::*action)()) {
        platform::Transform* t = transform().Find(path);
        if (platform::Button* button = t ? t->gameObject().GetComponent<platform::Button>() : nullptr)
            button->onClick().AddListener([this, action] { (this->*action)(); }, this);
    };
    wire("Pack1/Button", &GoldPanel::OnClickGold1);
    wire("Pack2/Button", &GoldPanel::OnClickGold2);
    wire("Pack3/Button", &GoldPanel::OnClickGold3);
    wire("Pack4/Button", &GoldPanel::OnClickGold4);
    wire("BackBut", &GoldPanel::OnClickBack);
}

void GoldPanel::OnDestroy() {
    // Clears the pointer only if it still refers to this panel, so destroying an older panel
    // leaves a newer one registered.
    if (mInstance == this) mInstance = nullptr;
}

void GoldPanel::OnClickBack() {
    HidePanel();
}

// `index` must be 0 to 3; it is not checked. With 1000 gold held, index 1 stores 1000 + 15000 =
// 16000.
void GoldPanel::GivePack(int index) {
    AccountConfig::SetInt(AccountConfig::kMoney, AccountConfig::GetInt(AccountConfig::kMoney, 0) +
                                                     kPackGold[static_cast<size_t>(index)]);
    // Set before SaveAccount, so that one save covers both the gold and the flag.
    if (index == 3) AccountConfig::SetValue(AccountConfig::kCourceShow, "1");
    AccountConfig::SaveAccount();
    if (MainPanel* panel = MainPanel::mInstance) panel->UpdatePanelInfo();
}

void GoldPanel::OnClickGold1() {
    GivePack(0);
}
void GoldPanel::OnClickGold2() {
    GivePack(1);
}
void GoldPanel::OnClickGold3() {
    GivePack(2);
}
void GoldPanel::OnClickGold4() {
    GivePack(3);
}

}  // namespace Vantor
