#pragma once

#include "platform/kernel/Component.h"

namespace Vantor {

/// Holds the loading scene's managers together; no behaviour of its own.
class LoadGameManager : public platform::ComponentT<LoadGameManager> {
public:
    static LoadGameManager* mInstance;
    void Awake() override { mInstance = this; }
    void OnDestroy() override {
        if (mInstance == this) mInstance = nullptr;
    }
};

}  // namespace Vantor
