#pragma once

#include "platform/kernel/Component.h"
#include "platform/kernel/Ref.h"
#include "platform/kernel/Vector3.h"

#include <string>
#include <vector>

namespace platform {
class Camera;
class Image;
class RectTransform;
}  // namespace platform

namespace Vantor {

class RobotTeam;

/// Shows a level as a row of stars over a point of the scene (the unit catalogue's overlay): filled stars up
/// to the level, empty ones after, placed at the point's screen position plus an offset, hidden after a
/// delay.
///
/// One instance, `mInstance`, from Awake to OnDestroy. It sits on an overlay canvas; its parts are the
/// children "Stars" (`mRect`, hidden between uses) and "Stars/Star0" ... "Star4", found at Awake.
class RobotUnitUI : public platform::ComponentT<RobotUnitUI> {
public:
    static RobotUnitUI* mInstance;
    static constexpr const char* kHideDelayId = "RobotUnitUI_HideDelay";
    static constexpr int kStarCount = 5;

    RobotUnitUI() = default;
    /// Copies the settings; the copy finds its own parts.
    RobotUnitUI(const RobotUnitUI& other)
        : ComponentT(other),
          mStarNormal(other.mStarNormal),
          mStarEmpty(other.mStarEmpty),
          mOffset(other.mOffset) {}

    /// Builds the overlay in the scene being built: a root canvas "RobotUnitUI" sorted at `sort_order`, the
    /// hidden star row and the component.
    static RobotUnitUI& Create(int sort_order = 21);

    /// The camera that sees the units; the main camera when unset.
    platform::Ref<platform::Camera> mCamera;
    platform::Ref<platform::RectTransform> mRect;
    std::string mStarNormal = "unit_star";
    std::string mStarEmpty = "unit_star_empty";
    std::vector<platform::Ref<platform::Image>> mStarIcon;
    /// Offset from the point's screen position, as fractions of the screen width (x) and height (y).
    platform::Vector3 mOffset{0.0f, 0.15f, 0.0f};

    /// The stars of the team's level (its id mod 100) over `position`.
    void UpdateUI(const platform::Vector3& position, const RobotTeam& team);
    /// `level` filled stars, the rest empty, over `position`; shows the row and cancels a pending hide.
    void UpdateUI(const platform::Vector3& position, int level);
    /// Hides the row after `delay` seconds of game time (a later UpdateUI cancels it).
    void HideDelay(float delay);
    bool IsShown() const;

    void Awake() override;
    void OnDestroy() override;

private:
    void Place(const platform::Vector3& position);
};

}  // namespace Vantor
