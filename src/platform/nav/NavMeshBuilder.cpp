/*
 * Turns ground triangles and box obstacles into the bytes of a single Detour tile by way of
 * Recast's voxel grid. The input is checked first, then the ground is rasterized, filtered,
 * eroded, split into regions, traced into contours and made into polygons with height detail.
 * These steps feed one another, so their order is fixed. Obstacles are never rasterized: their
 * footprints are cut out of the walkable area instead. A failing step writes its reason to the
 * error string and returns false, and the output tile is written only once everything has
 * succeeded.
 */
#include "platform/nav/NavMeshBuilder.h"

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace platform {
namespace {

constexpr int kMaxGridCells = 2048;  // per side: 500 m at 0.25 m cells
// Six is also the most vertices Detour accepts in a polygon.
constexpr int kMaxVertsPerPoly = 6;
constexpr unsigned short kWalkableFlag = 1;  // Detour's default filter rejects polygons with no flag

// Recast objects come from its own allocator and need its matching free functions. Overloads let
// one deleter serve all the types, so an early return from Build leaks none of them.
struct RecastDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, RecastDeleter>;

// Recast only marks upward-facing triangles walkable, so every triangle is turned to face up.
void FlattenGround(const NavMeshGround& ground, std::vector<float>& verts, std::vector<int>& tris) {
    verts.clear();
    for (const Vector3& v : ground.vertices) {
        verts.push_back(v.x);
        verts.push_back(v.y);
        verts.push_back(v.z);
    }
    tris = ground.triangles;
    for (size_t t = 0; t + 2 < tris.size(); t += 3) {
        const Vector3& a = ground.vertices[static_cast<size_t>(tris[t])];
        const Vector3& b = ground.vertices[static_cast<size_t>(tris[t + 1])];
        const Vector3& c = ground.vertices[static_cast<size_t>(tris[t + 2])];
        // A negative y means the normal points down, and swapping two corners flips it. The
        // triangle (0,0,0), (1,0,0), (0,0,1) gives y = -1 and is reordered; a vertical one gives 0
        // and is left as it is.
        if (Vector3::Cross(b - a, c - a).y < 0.0f) std::swap(tris[t + 1], tris[t + 2]);
    }
}

// The obstacle's outline seen from above (convex hull of its projected corners), counter-clockwise.
std::vector<float> Footprint(const NavMeshObstacle& o) {
    std::vector<std::pair<float, float>> pts;
    const Vector3 h = o.size * 0.5f;
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i choose the signs: i = 5 (binary 101) is the corner at +x, -y,
        // +z.
        const Vector3 local{i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z};
        const Vector3 w = o.center + o.rotation * local;
        pts.emplace_back(w.x, w.z);
    }
    // The hull is built by two sweeps over the points, which need them sorted by x and then z.
    std::sort(pts.begin(), pts.end());
    auto cross = [](const auto& o_, const auto& a, const auto& b) {
        return (a.first - o_.first) * (b.second - o_.second) - (a.second - o_.second) * (b.first - o_.first);
    };
    std::vector<std::pair<float, float>> hull(pts.size() * 2);
    size_t k = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        // Popping on zero as well drops collinear and repeated points. An unrotated box needs
        // this, as its 8 corners fall on 4 points, two on each.
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0)
            --k;
        hull[k++] = pts[i];
    }
    // The second sweep goes back from the last point but one. The bound t keeps it from popping
    // points that the first sweep settled.
    for (size_t i = pts.size() - 1, t = k + 1; i-- > 0;) {
        while (k >= t && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0)
            --k;
        hull[k++] = pts[i];
    }
    // The second sweep ends on the starting point again, so that repeat is dropped: an unrotated
    // box has k = 5 here and keeps 4 points.
    hull.resize(k > 1 ? k - 1 : k);
    std::vector<float> out;
    for (const auto& [x, z] : hull) {
        out.push_back(x);
        // Only x and z matter to the area marking; the height range is passed to it separately.
        out.push_back(0.0f);
        out.push_back(z);
    }
    return out;
}

// Lowest and highest world y of the obstacle's corners.
std::pair<float, float> HeightRange(const NavMeshObstacle& o) {
    // The centre always lies between the corners' heights, so it can start both ends of the range.
    float lo = o.center.y, hi = o.center.y;
    const Vector3 h = o.size * 0.5f;
    for (int i = 0; i < 8; ++i) {
        const float y =
            (o.center + o.rotation * Vector3{i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z}).y;
        lo = std::min(lo, y);
        hi = std::max(hi, y);
    }
    return {lo, hi};
}

}  // namespace

bool NavMeshBuilder::Build(const NavMeshBuildSettings& s, const NavMeshGround& ground,
                           const std::vector<NavMeshObstacle>& obstacles, std::vector<unsigned char>& tile,
                           std::string& error) {
    if (ground.triangles.empty() || ground.triangles.size() % 3 != 0) {
        error = "the ground has no triangles";
        return false;
    }
    // FlattenGround and Recast index the vertices without checking, so a bad index must be stopped
    // here.
    for (int i : ground.triangles)
        if (i < 0 || static_cast<size_t>(i) >= ground.vertices.size()) {
            error = "a ground triangle refers to vertex " + std::to_string(i) + " of " +
                    std::to_string(ground.vertices.size());
            return false;
        }
    // The negated test also refuses NaN. The cell sizes are divisors below, so zero must not get
    // through; a zero agent radius is allowed and means no erosion.
    if (!(s.cellSize > 0.0f && s.cellHeight > 0.0f && s.agentRadius >= 0.0f && s.agentHeight > 0.0f)) {
        error = "cell sizes and agent height must be > 0";
        return false;
    }
    std::vector<float> verts;
    std::vector<int> tris;
    FlattenGround(ground, verts, tris);
    const int nverts = static_cast<int>(ground.vertices.size());
    const int ntris = static_cast<int>(tris.size() / 3);

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Metres become voxels, rounded to the strict side: clearance and radius go up, climb goes
    // down. At the default cell sizes a 0.6 m radius is 2.4 cells and becomes 3, while a 0.5 m
    // climb is 2.5 and becomes 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    // Border edges are split at about 12 m, which is 48 cells of 0.25 m.
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Region areas are counted in cells, so they shrink with cellSize. At 0.25 m, isolated regions
    // under 64 cells (4 square metres) are dropped, and those under 400 cells (25 square metres)
    // are merged into a neighbour where possible.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = kMaxVertsPerPoly;
    cfg.detailSampleDist = 6.0f * cfg.cs;
    cfg.detailSampleMaxError = cfg.ch;
    rcCalcBounds(verts.data(), nverts, cfg.bmin, cfg.bmax);
    // Recast rounds a surface up to the next voxel boundary; putting one just above the lowest ground
    // keeps a flat stage's mesh on its ground instead of a cell height above it.
    cfg.bmin[1] -= cfg.ch * 0.999f;
    cfg.bmax[1] += s.agentHeight;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // Checked before the grid is allocated. A 60 m side at 0.25 m cells makes 240 cells; ground
    // narrower than half a cell rounds to 0 and is refused too.
    if (cfg.width < 1 || cfg.height < 1 || cfg.width > kMaxGridCells || cfg.height > kMaxGridCells) {
        error = "the ground makes a " + std::to_string(cfg.width) + " x " + std::to_string(cfg.height) +
                " cell grid; at most " + std::to_string(kMaxGridCells) + " per side (raise cellSize)";
        return false;
    }

    rcContext ctx(false);
    RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid ||
        !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        error = "out of memory for the height field";
        return false;
    }
    // Zero is Recast's unwalkable area. The marking call changes only triangles within the slope
    // limit, so steeper ones stay at zero.
    std::vector<unsigned char> areas(static_cast<size_t>(ntris), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nverts, tris.data(), ntris,
                            areas.data());
    if (!rcRasterizeTriangles(&ctx, verts.data(), nverts, tris.data(), areas.data(), ntris, *solid,
                              cfg.walkableClimb)) {
        error = "the ground could not be rasterized";
        return false;
    }
    // This filter can make low steps walkable again, while the next two only take ground away, so
    // it runs first and its results are still checked for ledges and headroom.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
        error = "the compact height field could not be built";
        return false;
    }
    // The later steps read only the compact field, so the larger one is freed early.
    solid.reset();
    // Cut the obstacles out before eroding, so that erosion widens them by the agent radius as well.
    for (const NavMeshObstacle& o : obstacles) {
        const std::vector<float> outline = Footprint(o);
        // Three floats make a point, so under 9 there is no triangle: a box seen edge-on encloses
        // no ground to block.
        if (outline.size() < 9) continue;
        // Ground under the box, or too little under it for an agent to pass, is blocked.
        const auto [low, high] = HeightRange(o);
        // For a 2 m agent, a box spanning heights 3 to 4 blocks surfaces from 1 up to one cell
        // above 4, so ground at 0 stays open beneath it. Lowered to span 1 to 2, it blocks that
        // ground.
        rcMarkConvexPolyArea(&ctx, outline.data(), static_cast<int>(outline.size() / 3), low - s.agentHeight,
                             high + cfg.ch, RC_NULL_AREA, *chf);
    }
    // Regions grow from the distance field, which must measure the area already eroded. The border
    // size is 0 because the whole stage is one tile with no neighbours.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        error = "the walkable regions could not be built";
        return false;
    }
    RecastPtr<rcContourSet> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
        error = "the region contours could not be built";
        return false;
    }
    RecastPtr<rcPolyMesh> polys(rcAllocPolyMesh());
    if (!polys || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *polys)) {
        error = "the polygon mesh could not be built";
        return false;
    }
    RecastPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
    if (!detail ||
        !rcBuildPolyMeshDetail(&ctx, *polys, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail)) {
        error = "the detail mesh could not be built";
        return false;
    }
    // Detour would refuse an empty mesh as well, but testing here gives a reason the stage's
    // author can act on.
    if (polys->npolys == 0) {
        error = "nothing is walkable (obstacles or the agent radius cover the whole ground)";
        return false;
    }
    // All polygons get the same area, so one traversal cost applies everywhere and obstacles
    // matter only through the holes they leave.
    for (int i = 0; i < polys->npolys; ++i) {
        polys->flags[i] = kWalkableFlag;
        polys->areas[i] = 0;
    }

    // The parameters only point into the polygon and detail meshes, so both must stay alive until
    // the tile has been made.
    dtNavMeshCreateParams params{};
    params.verts = polys->verts;
    params.vertCount = polys->nverts;
    params.polys = polys->polys;
    params.polyAreas = polys->areas;
    params.polyFlags = polys->flags;
    params.polyCount = polys->npolys;
    params.nvp = polys->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // Detour takes these in metres, so they come from the settings and not from the voxel counts
    // in cfg: 2.0 rather than 10 for the default height.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    // Polygon vertices are stored as cell offsets from these bounds, so the mesh's own bounds must
    // be passed, including the lowered floor.
    rcVcopy(params.bmin, polys->bmin);
    rcVcopy(params.bmax, polys->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    // The bounding volume tree speeds up finding the polygons near a point.
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        error = "the Detour tile could not be made (too many polygons or vertices?)";
        return false;
    }
    // The buffer belongs to Detour's allocator, so the bytes are copied out and the original is
    // released with dtFree.
    tile.assign(data, data + size);
    dtFree(data);
    return true;
}

}  // namespace platform
