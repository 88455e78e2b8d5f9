#pragma once

#include "core/BasePanel.h"
#include "platform/kernel/Ref.h"

#include <string>

namespace platform {
class Text;
class Transform;
}  // namespace platform

namespace Vantor {

/// A short notice over the hub with an OK button: shown once after a boot that had to recover the player's
/// record from its backup or start a new one.
class SaveNoticePanel : public platform::ComponentT<SaveNoticePanel, BasePanel> {
public:
    /// Builds the panel (hidden) under `canvas` as "SaveNoticePanel": backdrop, "Text" and "OkBut".
    static SaveNoticePanel& Build(platform::Transform& canvas);

    platform::Ref<platform::Text> mText;

    void Awake() override;
    /// Shows the panel with `text`.
    void ShowNotice(const std::string& text);
    void OnClickOk();
};

}  // namespace Vantor
