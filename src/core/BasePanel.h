#pragma once

#include "platform/kernel/Component.h"

namespace platform {
class Animator;
}

namespace Vantor {

/// What every screen shares: it shows and hides through its animator's triggers "Show" and "Hide"
/// (the shared "Panel" controller unless the panel brings its own), and the end of the hiding
/// animation calls OnHideFinish, which deactivates it. The panel's root carries a canvas group so that
/// the animation's fade reaches every widget below it.
class BasePanel : public platform::Component {
public:
    /// Activates the panel and plays "Show".
    virtual void ShowPanel();
    /// Plays "Hide"; the panel deactivates itself when the animation ends. Hiding an inactive panel does nothing.
    virtual void HidePanel();
    /// The hiding animation's end: deactivates the panel.
    virtual void OnHideFinish();
    /// Active in the hierarchy (showing, shown or hiding).
    bool IsShown() const;
    platform::Animator* animator() const;

    void Awake() override;
};

}  // namespace Vantor
