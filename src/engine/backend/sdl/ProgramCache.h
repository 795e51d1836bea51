#pragma once

#include <GLES3/gl3.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Linked programs kept as the driver's own binaries (glGetProgramBinary) in a folder of the
// data folder, so a returning player's start skips the shader compiler. A binary is found
// by its sources and the driver's identity (vendor, renderer, version): another driver, or
// an update of this one, finds none and builds afresh. A file the driver refuses, or one
// that is damaged, is removed and the program is built from its sources.
class ProgramCache {
public:
    // No folder, or a driver without binary formats: nothing is kept.
    ProgramCache() = default;
    // Reads the driver's identity from the current context.
    explicit ProgramCache(std::filesystem::path folder);
    ProgramCache(std::filesystem::path folder, std::string driverIdentity, int binaryFormats);

    bool enabled() const { return !folder_.empty() && formats_ > 0; }
    // The file name a program of these sources is kept under.
    std::string keyFor(std::string_view vertex, std::string_view fragment, std::string_view defines) const;
    // A program linked from the binary kept under `key`; 0 when none is (or the driver
    // refuses it, which removes the file).
    GLuint load(const std::string& key) const;
    // Keeps the binary of a program linked with GL_PROGRAM_BINARY_RETRIEVABLE_HINT.
    void store(const std::string& key, GLuint program) const;
    const std::filesystem::path& folder() const { return folder_; }

    // Files larger than this are not binaries of ours: they are never read.
    static constexpr std::uintmax_t kLargestFile = 16u << 20;

private:
    std::filesystem::path fileFor(const std::string& key) const { return folder_ / (key + ".bin"); }

    std::filesystem::path folder_;
    std::string identity_;
    int formats_ = 0;
};

} // namespace engine
