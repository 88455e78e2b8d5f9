#pragma once

#include "platform/kernel/Component.h"
#include "platform/kernel/Ref.h"

#include <string>

namespace platform {

class Text;

/// The service's debugger screen: its state, refreshed every frame, over everything; "CloseBut" closes it.
class AdDebugger : public ComponentT<AdDebugger> {
public:
    AdDebugger() = default;
    /// The copy finds its own parts.
    AdDebugger(const AdDebugger& other) : ComponentT(other) {}

    static constexpr const char* kName = "AdDebugger";

    /// Builds the screen as the root "AdDebugger" (an open one is reused).
    static AdDebugger& Build();
    /// The lines shown (never the service key or unit ids).
    static std::string Describe();

    void Awake() override;
    void Update() override;

private:
    Ref<Text> mText;
};

}  // namespace platform
