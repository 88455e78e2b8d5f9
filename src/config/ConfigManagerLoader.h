#pragma once

#include "platform/kernel/Component.h"

namespace Vantor {

/// Makes sure a configuration manager exists (for scenes started on their own): when none does, it adds
/// a save store, a configuration manager and the account converter to its object, loads the account at
/// once and keeps the object across scene changes.
class ConfigManagerLoader : public platform::ComponentT<ConfigManagerLoader> {
public:
    void Awake() override;
};

}  // namespace Vantor
