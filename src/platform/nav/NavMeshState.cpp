/*
 * Keeps one Detour mesh and its query as a pair, with the settings and bounds that the
 * nearest-point lookup needs. Loading starts by clearing, so a load that fails leaves no mesh at
 * all, and either way the generation moves on.
 */
#include "platform/nav/NavMeshState.h"

#include <DetourAlloc.h>
#include <DetourStatus.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {
namespace {
constexpr int kMaxSearchNodes = 4096;
}

NavMeshState& NavMeshState::Get() {
    static NavMeshState state;
    return state;
}

NavMeshState::~NavMeshState() {
    Clear();
}

bool NavMeshState::Load(const NavMeshBuildSettings& settings, const std::vector<unsigned char>& tile) {
    Clear();
    // Detour frees the tile with dtFree, so it gets its own copy.
    auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(tile.size()), DT_ALLOC_PERM));
    if (!data) return false;
    std::memcpy(data, tile.data(), tile.size());
    mMesh = dtAllocNavMesh();
    if (!mMesh || dtStatusFailed(mMesh->init(data, static_cast<int>(tile.size()), DT_TILE_FREE_DATA))) {
        dtFree(data);  // a tile that was not added is still ours
        Clear();
        return false;
    }
    mQuery = dtAllocNavMeshQuery();
    if (!mQuery || dtStatusFailed(mQuery->init(mMesh, kMaxSearchNodes))) {
        Clear();
        return false;
    }
    // Detour keeps its non-const getTile private, so the cast selects the public one; a mesh
    // initialised from a single tile holds it in slot 0.
    const dtMeshTile* t = static_cast<const dtNavMesh*>(mMesh)->getTile(0);
    mBoundsMin = {t->header->bmin[0], t->header->bmin[1], t->header->bmin[2]};
    mBoundsMax = {t->header->bmax[0], t->header->bmax[1], t->header->bmax[2]};
    mSettings = settings;
    return true;
}

void NavMeshState::Clear() {
    // The query points into the mesh, so it goes first. Both calls accept null, which lets Clear
    // run before any load.
    dtFreeNavMeshQuery(mQuery);
    dtFreeNavMesh(mMesh);
    mQuery = nullptr;
    mMesh = nullptr;
    mSettings = NavMeshBuildSettings{};
    ++mGeneration;
}

dtPolyRef NavMeshState::Nearest(const Vector3& p, Vector3& on_mesh, bool anywhere) {
    if (!mQuery) return 0;
    // Half extents: radius 0.5 and height 2 search 2 to each side and 4 up and down.
    const float near[3] = {mSettings.agentRadius * 2.0f + 1.0f, mSettings.agentHeight * 2.0f,
                           mSettings.agentRadius * 2.0f + 1.0f};
    const float pos[3] = {p.x, p.y, p.z};
    float out[3];
    dtPolyRef ref = 0;
    mQuery->findNearestPoly(pos, near, &mFilter, &ref, out);
    if (!ref && anywhere) {
        // Far off the mesh: a box from the point that reaches every corner of the mesh.
        const Vector3 lo = mBoundsMin - p, hi = mBoundsMax - p;
        // With the mesh spanning x from -10 to 10 and the point at 25, lo is -35 and hi is -15, so
        // the box reaches 36.
        const float wide[3] = {std::max(std::fabs(lo.x), std::fabs(hi.x)) + 1.0f,
                               std::max(std::fabs(lo.y), std::fabs(hi.y)) + 1.0f,
                               std::max(std::fabs(lo.z), std::fabs(hi.z)) + 1.0f};
        mQuery->findNearestPoly(pos, wide, &mFilter, &ref, out);
    }
    if (ref) on_mesh = {out[0], out[1], out[2]};
    return ref;
}

}  // namespace platform
