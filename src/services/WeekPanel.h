#pragma once

#include "core/BasePanel.h"

namespace platform {
class Transform;
}

namespace Vantor {

/// The weekly level-six team's offer: shown at start when more than seven days have passed since the last
/// weekly team; its claim button grants the team (kind 1 at level 6) through the reveal panel.
class WeekPanel : public platform::ComponentT<WeekPanel, BasePanel> {
public:
    /// Builds the panel (hidden) under `canvas` as "WeekPanel": backdrop, texts and "ClaimBut".
    static WeekPanel& Build(platform::Transform& canvas);

    void Awake() override;
    /// Grants the weekly team, stamps the time and closes.
    void OnClickClaim();
};

}  // namespace Vantor
