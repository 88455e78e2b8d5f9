#pragma once

// Private to the nav module (NavMesh and NavMeshAgent share it); the game uses NavMesh.h.

#include "platform/nav/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <vector>

namespace platform {

/// The live Detour mesh and the one query object every agent and NavMesh call uses (the game runs on one
/// thread).
class NavMeshState {
public:
    static NavMeshState& Get();

    bool Load(const NavMeshBuildSettings& settings, const std::vector<unsigned char>& tile);
    void Clear();

    bool built() const { return mQuery != nullptr; }
    dtNavMeshQuery& query() { return *mQuery; }
    const dtQueryFilter& filter() const { return mFilter; }
    const NavMeshBuildSettings& settings() const { return mSettings; }
    /// Changes with every build and clear, so that agents know their paths are stale.
    int generation() const { return mGeneration; }

    /// The polygon nearest to `p` and the point on it: first close by (where agents stand), then, with
    /// `anywhere`, over the whole mesh. 0 when none.
    dtPolyRef Nearest(const Vector3& p, Vector3& on_mesh, bool anywhere);

    ~NavMeshState();

private:
    NavMeshState() = default;
    dtNavMesh* mMesh = nullptr;
    dtNavMeshQuery* mQuery = nullptr;
    dtQueryFilter mFilter;
    NavMeshBuildSettings mSettings;
    Vector3 mBoundsMin;
    Vector3 mBoundsMax;
    int mGeneration = 0;
};

}  // namespace platform
