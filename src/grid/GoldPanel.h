#pragma once

#include "core/BasePanel.h"

#include <array>

namespace platform {
class Transform;
}

namespace Vantor {

/// The gold packs: four buttons that each add a pack of gold to the account. Opened from the main panel's
/// gold area; shows with "Show", closes with "Hide" and deactivates at the end of the closing animation.
/// One instance, `mInstance`, from Awake to OnDestroy.
class GoldPanel : public platform::ComponentT<GoldPanel, BasePanel> {
public:
    static GoldPanel* mInstance;
    /// Gold of packs 1 to 4.
    static constexpr std::array<int, 4> kPackGold = {5000, 15000, 30000, 50000};

    /// Builds the panel (hidden) under `canvas` as "GoldPanel": a backdrop, the four packs
    /// ("Pack1/Button" ... "Pack4/Button") and "BackBut"; adds the component.
    static GoldPanel& Build(platform::Transform& canvas);

    void Awake() override;
    void OnDestroy() override;

    void OnClickBack();
    void OnClickGold1();
    void OnClickGold2();
    void OnClickGold3();
    /// Also marks the first-draw tutorial as done (`Account.CourceShow`).
    void OnClickGold4();

private:
    /// Adds pack `index`'s gold, saves and refreshes the main panel.
    void GivePack(int index);
};

}  // namespace Vantor
