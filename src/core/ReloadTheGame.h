#pragma once

#include "platform/kernel/Component.h"
#include "platform/kernel/Routine.h"

namespace Vantor {

/// The soft restart scene's component: stops every animation, frees unused assets and reloads the
/// main scene on its own.
class ReloadTheGame : public platform::ComponentT<ReloadTheGame> {
public:
    static constexpr const char* kSceneName = "ReloadTheGame";
    void Start() override;

private:
    platform::Routine Reload();
};

}  // namespace Vantor
