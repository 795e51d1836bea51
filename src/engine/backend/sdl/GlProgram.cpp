/*
 * Turns shader sources into a linked program, either at once through build or on first need
 * through setSources and ensureBuilt. build asks the shared driver-binary cache first and compiles
 * only on a miss, then hands the fresh program back to the cache. Failures return the driver's log
 * and leave no shader or program object behind.
 */
#include "engine/backend/sdl/GlProgram.h"

#include "engine/backend/sdl/ProgramCache.h"

#include <vector>

namespace engine {

namespace {

Result<GLuint> compile(GLenum type, std::string_view source, std::string_view defines) {
    const std::string version = "#version 300 es\nprecision highp float;\n";
    // GLSL wants the version line first, and the defines must precede the source whose
    // conditionals test them.
    const std::string full = version + std::string(defines) + std::string(source);
    const char* text = full.c_str();
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // The extra zero byte keeps the text terminated even when the driver reports a length of
        // 0.
        std::vector<char> log(static_cast<std::size_t>(length) + 1, '\0');
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        glDeleteShader(shader);
        return Error{std::string(type == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + log.data()};
    }
    return shader;
}

// Shared by all programs and not owned here, so the cache must outlive its use or be reset with
// setCache(nullptr).
const ProgramCache* programCache = nullptr;

} // namespace

void GlProgram::setCache(const ProgramCache* cache) { programCache = cache; }

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

Result<void> GlProgram::build(std::string_view vertex, std::string_view fragment, std::string_view defines) {
    std::string key;
    if (programCache && programCache->enabled()) {
        key = programCache->keyFor(vertex, fragment, defines);
        // A zero from the cache is a miss: id_ stays 0 and the sources are compiled. The key stays
        // empty without an enabled cache, which later skips both the hint and the store.
        if ((id_ = programCache->load(key))) return {};
    }
    const Result<GLuint> compiledVs = compile(GL_VERTEX_SHADER, vertex, defines);
    if (!compiledVs) return compiledVs.error();
    const GLuint vs = compiledVs.value();
    const Result<GLuint> compiledFs = compile(GL_FRAGMENT_SHADER, fragment, defines);
    if (!compiledFs) {
        glDeleteShader(vs);
        return compiledFs.error();
    }
    const GLuint fs = compiledFs.value();
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    // The hint takes effect at the next link, so it has to come before glLinkProgram.
    if (!key.empty()) glProgramParameteri(id_, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    glLinkProgram(id_);
    // Still attached, the shaders are only marked here and go away with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(id_, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<std::size_t>(length) + 1, '\0');
        glGetProgramInfoLog(id_, length, nullptr, log.data());
        glDeleteProgram(id_);
        id_ = 0;
        return Error{std::string("link: ") + log.data()};
    }
    if (!key.empty()) programCache->store(key, id_);
    return {};
}

// Only the defines are held by value; the two source pointers must stay valid, and
// zero-terminated, until ensureBuilt has run.
void GlProgram::setSources(const char* vertex, const char* fragment, std::string defines) {
    vertex_ = vertex;
    fragment_ = fragment;
    defines_ = std::move(defines);
}

Result<void> GlProgram::ensureBuilt() {
    if (id_) return {};
    if (!vertex_) return Error{"a program without sources"};
    if (tried_) return Error{"did not build"};
    // Set before building, so a failing program is compiled once: the first call returns the
    // driver's log, later ones the short error above.
    tried_ = true;
    return build(vertex_, fragment_, defines_);
}

// Needs a built program. A name the program lacks gives -1, which is remembered too and which
// glUniform calls ignore.
GLint GlProgram::uniform(const char* name) {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end()) return it->second;
    const GLint location = glGetUniformLocation(id_, name);
    uniforms_.emplace(name, location);
    return location;
}

} // namespace engine
