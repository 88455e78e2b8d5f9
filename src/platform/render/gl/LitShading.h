#pragma once

// Private to the OpenGL backend: never included by game code.
#include "platform/kernel/Color.h"
#include "platform/kernel/Matrix4x4.h"
#include "platform/kernel/Vector3.h"

namespace platform {

class GlProgram;

/// The light the lit solids and the posed figures share: hemisphere ambient, one sun, a rim and fog, in one
/// fragment shader and the uniforms and opaque depth/cull state it draws with. Private to the renderer.
class LitShading {
public:
    struct Lighting {
        Matrix4x4 viewProjection;
        Vector3 cameraPosition;
        Color fog;
        float fogStart = 40.0f, fogEnd = 140.0f;
        /// The view mirrors space (the camera's z flip): front faces wind clockwise on screen.
        bool mirrored = true;
    };

    /// The fragment stage (GLSL 330 core); its vertex stage writes vNormal, vWorld, vColor and vGlow.
    static const char* FragmentShader();
    /// Uses `program` (built on FragmentShader), sets its view, light and fog uniforms (`uViewProj` and the
    /// fragment's) and the depth and face-culling state of opaque solids; the caller disables culling after.
    static void Apply(const GlProgram& program, const Lighting& lighting);
};

}  // namespace platform
