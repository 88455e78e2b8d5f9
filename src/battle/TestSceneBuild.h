#pragma once

#include "platform/kernel/Component.h"

namespace Vantor {

/// A soak test for test scenes: every 5 seconds of game time it tears the battle down and builds it again
/// (stop every animation; release; 2.1 s later free unused assets and build the next battle).
class TestSceneBuild : public platform::ComponentT<TestSceneBuild> {
public:
    static constexpr float kPeriod = 5;
    static constexpr float kRebuildDelay = 2.1f;
    /// Animation id of the pending rebuild.
    static constexpr const char* kReloadId = "TestSceneBuild_Reload";

    /// Seconds until the next rebuild.
    float mCurrentTime = kPeriod;

    void Update() override;
    /// Stops every animation, releases the battle and builds it again 2.1 s later.
    void ReloadStage();
};

}  // namespace Vantor
