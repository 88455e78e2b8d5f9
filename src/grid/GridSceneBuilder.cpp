/*
 * Assembles the grid's part of a scene in code and later fills it from the save. Build creates the
 * roster, then the slots under one root, then the controller on that root, and finally the badge.
 * ReadSave is a separate, later step that finds the controller and the roster through their
 * mInstance pointers, so it needs no result from Build.
 */
#include "grid/GridSceneBuilder.h"

#include "core/GameLayers.h"
#include "grid/GridLayout.h"
#include "grid/GridMarker.h"
#include "grid/GridParticle.h"
#include "grid/RobotGrid.h"
#include "grid/RobotGridManager.h"
#include "grid/RobotTeamManager.h"
#include "grid/RobotTeamUI.h"
#include "platform/kernel/GameObject.h"
#include "platform/kernel/LayerMask.h"
#include "platform/kernel/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"

#include <string>

namespace Vantor {
namespace {

// The effect's object starts inactive, so nothing shows until something activates it. The loop
// flag is set first, which also picks the preset.
GridParticle& AddEffect(platform::Transform& slot, const char* name, bool loop) {
    platform::GameObject* go = platform::GameObject::Create(name, &slot);
    auto& effect = go->AddComponent<GridParticle>();
    effect.SetLoop(loop);
    go->SetActive(false);
    return effect;
}

// Builds one slot from its layout entry. The collider takes the layout's tile size, while the
// marker draws at its own fixed size. RobotGrid goes on last, when the marker and both effects
// already exist below the slot.
void AddSlot(platform::Transform& grid_root, const GridSlotLayout& entry, const GridLayout& layout) {
    platform::GameObject* slot =
        platform::GameObject::Create("Grid_" + std::to_string(entry.mGridID), &grid_root);
    slot->transform().SetPosition(entry.mPosition);
    slot->SetLayer(GameLayers::Grid);
    slot->AddComponent<platform::BoxCollider>().SetSize(layout.mTileSize);
    platform::GameObject::Create("Marker", &slot->transform())->AddComponent<GridMarker>();
    AddEffect(slot->transform(), "UnlockEffect", false);
    AddEffect(slot->transform(), "CompoundEffect", true);
    slot->AddComponent<RobotGrid>().mGridID = entry.mGridID;
}

}  // namespace

void GridSceneBuilder::ConfigureLayers() {
    // The loop also covers the Grid layer itself, so slots ignore each other too.
    for (int layer = 0; layer < platform::LayerMask::kMaxLayers; ++layer)
        platform::Physics::IgnoreLayerCollision(GameLayers::Grid, layer, true);
}

GridSceneObjects GridSceneBuilder::Build() {
    GridLayout layout;
    std::string error;
    if (!GridLayout::Load(GridLayout::DefaultFile(), layout, error)) {
        platform::Log::Error("GridSceneBuilder: {}", error);
        // All three pointers stay null here, so ok() returns false.
        return {};
    }
    return Build(layout);
}

GridSceneObjects GridSceneBuilder::Build(const GridLayout& layout) {
    ConfigureLayers();
    GridSceneObjects out;
    out.mRoster = &platform::GameObject::Create("RobotTeamManager")->AddComponent<RobotTeamManager>();

    platform::GameObject* grid_root = platform::GameObject::Create("RobotGridManager");
    for (const GridSlotLayout& entry : layout.mSlots)
        AddSlot(grid_root->transform(), entry, layout);
    // Added after the slots: it collects them at Awake.
    RobotGridManager& grid = grid_root->AddComponent<RobotGridManager>();
    // An empty name in the layout keeps the controller's own default sprite.
    if (!layout.mLockedSprite.empty()) grid.mGridLockColor = layout.mLockedSprite;
    if (!layout.mUnlockedSprite.empty()) grid.mGridUnLockColor = layout.mUnlockedSprite;
    if (!layout.mSelectedSprite.empty()) grid.mGridSelectedColor = layout.mSelectedSprite;
    grid.UpdateGrid(false);
    out.mGrid = &grid;

    out.mBadge = &RobotTeamUI::Create();
    return out;
}

void GridSceneBuilder::ReadSave() {
    RobotGridManager* grid = RobotGridManager::mInstance;
    RobotTeamManager* roster = RobotTeamManager::mInstance;
    if (!grid || !roster) return;
    roster->ReadUnlockRobotTeam();
    grid->ReadUnlockGrid();
    grid->UpdateGrid(false);
    grid->ReadRobotGrid();
    grid->UpdateRobotTeam();
}

}  // namespace Vantor
