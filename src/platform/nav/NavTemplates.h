#pragma once

namespace platform {

/// Registers the template builders "NavMeshAgent" (optional fields speed, acceleration, angularSpeed,
/// stoppingDistance, repathDistance, updateRotation, enabled) and "NavMeshSurface" (agentRadius,
/// agentHeight, agentMaxClimb, agentMaxSlope, cellSize, cellHeight, walkableLayers: [layer names]).
/// The app calls it once.
void RegisterNavTemplates();

}  // namespace platform
