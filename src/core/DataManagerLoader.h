#pragma once

#include "platform/kernel/Component.h"

namespace Vantor {

/// Makes sure the save store exists: the first loader adds a DataManager to its own object and keeps
/// that object across scene loads; any later one removes its own object.
class DataManagerLoader : public platform::ComponentT<DataManagerLoader> {
public:
    void Awake() override;
};

}  // namespace Vantor
