/*
 * Compiles a vertex and a fragment shader, links them and keeps the resulting GL program. Build
 * works on local handles and swaps the new program in at the end, so a failed build leaves the
 * previous one usable. A GL context must be current for building and for destruction.
 */
#include "platform/render/gl/GlProgram.h"

#include <vector>

namespace platform {
namespace {

// Returns 0 on failure, a name GL never gives to a shader.
GLuint Compile(GLenum type, const char* source, std::string& error) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // The extra zero byte keeps the text terminated even when the driver reports a log length
        // of 0.
        std::vector<char> log(static_cast<size_t>(length) + 1, '\0');
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        error = log.data();
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlProgram::~GlProgram() {
    if (mId) glDeleteProgram(mId);
}

bool GlProgram::Build(const char* name, const char* vertex, const char* fragment, std::string& error) {
    std::string log;
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertex, log);
    if (!vs) {
        error = std::string(name) + " vertex shader: " + log;
        return false;
    }
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, log);
    if (!fs) {
        glDeleteShader(vs);
        error = std::string(name) + " fragment shader: " + log;
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // The linked program no longer needs the shader objects; while attached they are just marked,
    // and go when the program is deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> text(static_cast<size_t>(length) + 1, '\0');
        glGetProgramInfoLog(program, length, nullptr, text.data());
        error = std::string(name) + " link: " + text.data();
        glDeleteProgram(program);
        return false;
    }
    // Uniform locations fetched from the old program must be looked up again after this.
    if (mId) glDeleteProgram(mId);
    mId = program;
    return true;
}

}  // namespace platform
