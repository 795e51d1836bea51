/*
 * Reads whole files, replaces files in one step and moves unusable ones aside. Failures come back
 * as values: an empty optional from reading, an Error with a reason from the other two.
 */
#include "engine/FileUtil.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace engine {

std::optional<std::string> readWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream buffer;
    // An empty file sets failbit on buffer, not on in, so it still yields an empty string rather
    // than nullopt.
    buffer << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(buffer).str();
}

Result<void> writeFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
    std::error_code ec;
    // The error is not checked here, since a missing folder makes the fopen below fail and report
    // it.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    std::filesystem::path tmp = path;
    // Stays in the target's folder, because a rename cannot cross file systems.
    tmp += ".tmp";
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return Error{"cannot create " + tmp.string() + ": " + std::strerror(errno)};
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fflush hands the bytes to the system and fsync to the disk. Both come before the rename, or
    // a crash could leave the new name on incomplete data.
    const bool flushed = std::fflush(f) == 0 && ::fsync(fileno(f)) == 0;
    const bool closed = std::fclose(f) == 0;
    if (!written || !flushed || !closed) {
        const std::string why = std::strerror(errno);
        std::filesystem::remove(tmp, ec);
        return Error{"cannot write " + tmp.string() + ": " + why};
    }
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        std::filesystem::remove(tmp, ec);
        return Error{"cannot replace " + path.string() + ": " + ec.message()};
    }
    return {};
}

Result<std::filesystem::path> keepAside(const std::filesystem::path& file) {
    constexpr int kMostCopies = 100;
    for (int n = 1; n <= kMostCopies; ++n) {
        std::filesystem::path aside = file;
        aside += n == 1 ? ".bad" : ".bad" + std::to_string(n);
        std::error_code ec;
        const bool taken = std::filesystem::exists(aside, ec);
        // Stops when the check itself fails, as renaming onto an unseen file could overwrite it.
        if (ec) return Error{"cannot look for " + aside.string() + ": " + ec.message()};
        if (taken) continue;
        std::filesystem::rename(file, aside, ec);
        if (ec) return Error{"cannot rename it to " + aside.string() + ": " + ec.message()};
        return aside;
    }
    return Error{std::to_string(kMostCopies) + " kept-aside copies are there already"};
}

} // namespace engine
