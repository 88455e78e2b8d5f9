#pragma once

namespace platform {

/// Registers the template components of the renderer, each with its optional fields:
///   "ModelRenderer": model, primary, secondary, trim, tint (colours "#rrggbb" or [r, g, b]), dimmed, greyed,
///                    visible, castShadows, level, scale
///   "PrimitiveRenderer": shape ("Box", "Sphere", "Capsule", "Cylinder", "Cone", "Disc"), size [x, y, z],
///                    center [x, y, z], color, glow, visible
///   "SpriteRenderer": sprite, color, size [w, h], facing ("ground", "billboard", "upright"), lift,
///                    sortingOrder, visible
///   "ParticleEmitter": preset, color, sizeScale, loop, playOnEnable
///   "TrailRenderer": time, startWidth, endWidth, startColor, endColor, minVertexDistance, emitting, additive
///   "FloatingText": duration, rise, fontSize, color, outlineColor
///   "CameraTargetGroup": no fields (members are set by code)
/// The app calls it once.
void RegisterRenderTemplates();

}  // namespace platform
