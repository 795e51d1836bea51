#pragma once

#include "engine/Result.h"

#include <GLES3/gl3.h>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

// A linked GLSL ES 3.00 program with its uniform locations looked up once.
class GlProgram {
public:
    GlProgram() = default;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    ~GlProgram();

    // `defines` go after the version line ("#define INSTANCED\n"). A failure carries the
    // compiler's message.
    Result<void> build(std::string_view vertex, std::string_view fragment, std::string_view defines);
    void use() const { glUseProgram(id_); }
    GLint uniform(const char* name);
    GLuint id() const { return id_; }

private:
    GLuint id_ = 0;
    std::unordered_map<std::string, GLint> uniforms_;
};

} // namespace engine
