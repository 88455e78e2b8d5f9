#pragma once

// Private to the OpenGL backend: never included by game code.
#include <epoxy/gl.h>

#include <string>

namespace platform {

/// A linked shader program (GLSL 330 core), freed with the object.
class GlProgram {
public:
    GlProgram() = default;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    ~GlProgram();

    /// Compiles and links; false with the compiler's log in `error`.
    bool Build(const char* name, const char* vertex, const char* fragment, std::string& error);
    GLuint id() const { return mId; }
    /// -1 when the program has no such uniform (the setters then do nothing, as GL does).
    GLint Uniform(const char* name) const { return glGetUniformLocation(mId, name); }
    void Use() const { glUseProgram(mId); }

private:
    GLuint mId = 0;
};

}  // namespace platform
