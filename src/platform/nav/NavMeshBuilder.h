#pragma once

#include "platform/nav/NavMesh.h"

#include <string>
#include <vector>

namespace platform {

/// The Recast pipeline, one stage after the other: rasterize the ground, filter what an agent cannot
/// stand on, cut out the obstacles, erode by the agent radius, build regions, contours and polygons, and
/// pack them as one Detour tile. Private to the nav module.
class NavMeshBuilder {
public:
    /// Fills `tile` with Detour tile data; false with `error` set when nothing walkable results.
    static bool Build(const NavMeshBuildSettings& settings, const NavMeshGround& ground,
                      const std::vector<NavMeshObstacle>& obstacles, std::vector<unsigned char>& tile,
                      std::string& error);
};

}  // namespace platform
