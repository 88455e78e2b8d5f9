/*
 * Holds both halves of the lighting for opaque solids and figures: the GLSL text that computes it,
 * and the code that fills its uniforms and sets depth and culling state. A caller builds its
 * program on the text, then calls Apply before setting its own uniforms and drawing.
 */
#include "platform/render/gl/LitShading.h"

#include "platform/render/gl/GlProgram.h"

namespace platform {
namespace {

// Hemisphere ambient plus one sun, a soft rim so figures read against the ground, fog towards the horizon.
const char* kFragment = R"(#version 330 core
in vec3 vNormal;
in vec3 vWorld;
in vec4 vColor;
in float vGlow;
uniform vec3 uLightDir;
uniform vec3 uSky;
uniform vec3 uGround;
uniform vec3 uSun;
uniform vec3 uCamera;
uniform vec3 uFog;
uniform vec2 uFogRange;
out vec4 frag;
void main() {
    vec3 n = normalize(vNormal);
    float ndl = max(dot(n, uLightDir), 0.0);
    vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5);
    vec3 lit = vColor.rgb * (ambient + uSun * ndl);
    vec3 v = normalize(uCamera - vWorld);
    float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0);
    lit += vec3(0.18) * rim;
    vec3 c = mix(lit, vColor.rgb * 1.35 + vec3(0.08), vGlow);
    float fog = clamp((distance(uCamera, vWorld) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
    frag = vec4(mix(c, uFog, fog * 0.65), 1.0);
}
)";

}  // namespace

const char* LitShading::FragmentShader() {
    return kFragment;
}

void LitShading::Apply(const GlProgram& program, const Lighting& lighting) {
    program.Use();
    float vp[16];
    // OpenGL reads the array column after column, so column c, row r goes to index c * 4 + r, and
    // column 3 lands at 12 to 15.
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            vp[c * 4 + r] = lighting.viewProjection.m[c][r];
    glUniformMatrix4fv(program.Uniform("uViewProj"), 1, GL_FALSE, vp);
    // Points towards the sun; the shader's dot product needs unit length, and these numbers
    // measure about 1.04.
    const Vector3 light = Vector3{-0.35f, 0.88f, -0.42f}.normalized();
    glUniform3f(program.Uniform("uLightDir"), light.x, light.y, light.z);
    glUniform3f(program.Uniform("uSky"), 0.58f, 0.62f, 0.70f);
    glUniform3f(program.Uniform("uGround"), 0.36f, 0.33f, 0.31f);
    glUniform3f(program.Uniform("uSun"), 0.62f, 0.58f, 0.52f);
    glUniform3f(program.Uniform("uCamera"), lighting.cameraPosition.x, lighting.cameraPosition.y,
                lighting.cameraPosition.z);
    glUniform3f(program.Uniform("uFog"), lighting.fog.r, lighting.fog.g, lighting.fog.b);
    // The two must differ, as the shader divides by their difference: with 40 and 140, a point 90
    // away has fog 0.5 and takes 0.325 of the fog colour.
    glUniform2f(program.Uniform("uFogRange"), lighting.fogStart, lighting.fogEnd);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(lighting.mirrored ? GL_CW : GL_CCW);
}

}  // namespace platform
