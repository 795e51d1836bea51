#pragma once

#include "engine/Result.h"

#include <GLES3/gl3.h>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

class ProgramCache;

// A linked GLSL ES 3.00 program with its uniform locations looked up once. It may keep its
// sources and be built only when first needed: the driver's compiler is the slowest part
// of a start, and a scene that never draws with a program never pays for it.
class GlProgram {
public:
    GlProgram() = default;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    ~GlProgram();

    // `defines` go after the version line ("#define INSTANCED\n"). A failure carries the
    // compiler's message.
    Result<void> build(std::string_view vertex, std::string_view fragment, std::string_view defines);
    // Keeps the sources for ensureBuilt.
    void setSources(const char* vertex, const char* fragment, std::string defines);
    // Builds from the kept sources the first time; false (with the reason, once) when the
    // program does not build.
    Result<void> ensureBuilt();
    bool built() const { return id_ != 0; }
    // Kept sources not yet tried.
    bool pending() const { return vertex_ && !tried_; }
    void use() const { glUseProgram(id_); }
    GLint uniform(const char* name);
    GLuint id() const { return id_; }
    // Where every program built afterwards looks for its driver binary first and keeps it
    // (null: nowhere). The renderer of the context sets it.
    static void setCache(const ProgramCache* cache);

private:
    GLuint id_ = 0;
    std::unordered_map<std::string, GLint> uniforms_;
    const char* vertex_ = nullptr;
    const char* fragment_ = nullptr;
    std::string defines_;
    bool tried_ = false;
};

} // namespace engine
