// Shader compilation for the 2D batcher and the model renderer, for GLSL 3.30 or 1.30.
#include <cstdio>
#include <string>

#include "platform/sdl/sdl_internal.h"

namespace sdlbk {

namespace {

// The body must come without a #version line, because one is put in front here. A failed compile
// logs the driver's message under the label given in what, deletes the shader and returns 0; any
// other result belongs to the caller.
GLuint Compile(GLenum type, const char* body, const char* what) {
    // 330 gives "#version 330 core" and 130 gives "#version 130", as GLSL 1.30 knows no profile
    // name.
    std::string source = "#version " + std::to_string(screen.glslVersion) +
                         (screen.glslVersion >= 330 ? " core\n" : "\n") + body;
    const char* text = source.c_str();
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        std::fprintf(stderr, "wandfire: %s shader does not compile: %s\n", what, log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GLuint BuildProgram(const char* vertexBody, const char* fragmentBody, const char* const* attributes,
                    int attributeCount, const char* what) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexBody, what);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentBody, what);
    // Both shaders are compiled before this test, so one run reports the errors of both, and the
    // one that did compile is deleted.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // Bindings take effect only at link time, so they must precede glLinkProgram. Name i gets
    // location i, which vertex setup code relies on.
    for (int i = 0; i < attributeCount; i++) glBindAttribLocation(program, i, attributes[i]);
    glBindFragDataLocation(program, 0, "fragColor");
    glLinkProgram(program);
    // The program keeps attached shaders alive; these calls only give up our own references.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        std::fprintf(stderr, "wandfire: %s shaders do not link: %s\n", what, log);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

}  // namespace sdlbk
