#include "engine/StoredFile.h"

#include "engine/FileUtil.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <system_error>

namespace engine {

namespace {

std::atomic<bool> storesReadOnly{false};

// Temporary files of writes cut short by a kill ("<file>.<pid>.<n>.<t>.tmp" of a process
// that is gone) are swept when the file is next read.
void sweepLeftovers(const std::filesystem::path& file) {
    std::error_code ec;
    const std::string prefix = file.filename().string() + ".";
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path(), ec)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(prefix) || !name.ends_with(".tmp")) continue;
        const std::string rest = name.substr(prefix.size());
        char* end = nullptr;
        const long pid = std::strtol(rest.c_str(), &end, 10);
        if (end == rest.c_str() || *end != '.' || pid <= 0) continue;
        if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) std::filesystem::remove(entry.path(), ec);
    }
}

} // namespace

StoredFile::StoredFile(std::filesystem::path file, std::size_t cap) : file_(std::move(file)), cap_(cap) {}

std::filesystem::path StoredFile::lastGoodPath() const {
    std::filesystem::path last = file_;
    last += ".last";
    return last;
}

void StoredFile::setReadOnly(bool readOnly) { storesReadOnly = readOnly; }
bool StoredFile::readOnly() { return storesReadOnly; }

StoredFile::Loaded StoredFile::load(const Check& check) const {
    Loaded out;
    if (!readOnly()) {
        sweepLeftovers(file_);
        sweepLeftovers(lastGoodPath());
    }
    std::error_code ec;
    const auto status = std::filesystem::symlink_status(file_, ec);
    if (!std::filesystem::exists(status)) return out;

    Result<std::string> text = readBoundedFile(file_, cap_);
    if (text) {
        if (const auto problem = check(text.value()); !problem) {
            out.state = Loaded::State::Good;
            out.text = std::move(text).value();
            return out;
        } else {
            out.problem = *problem;
        }
    } else {
        out.problem = text.error().message;
    }

    // The file cannot be used: kept aside whole, then the last good copy takes its place.
    out.state = Loaded::State::Unusable;
    if (readOnly()) {
        out.moved = "it is left as it is (another game uses this data folder)";
    } else if (const Result<std::filesystem::path> aside = keepAside(file_)) {
        out.keptAside = true;
        out.moved = "moved aside as " + aside.value().string();
    } else {
        out.moved = "it could not be moved aside: " + aside.error().message;
    }
    Result<std::string> last = readBoundedFile(lastGoodPath(), cap_);
    if (!last || check(last.value())) return out;
    out.state = Loaded::State::Restored;
    out.text = std::move(last).value();
    if (out.keptAside) {
        if (const Result<void> put = writeFileAtomically(file_, out.text); !put)
            out.moved += "; the last good copy could not be put back: " + put.error().message;
        else out.moved += "; the last good copy " + lastGoodPath().string() + " is back in its place";
    } else {
        out.moved += "; playing on with the last good copy " + lastGoodPath().string();
    }
    return out;
}

Result<void> StoredFile::save(std::string_view bytes) const {
    if (readOnly()) return {};
    if (Result<void> written = writeFileAtomically(file_, bytes); !written) return written;
    // The copy is written after the file: a kill between them leaves the copy one save
    // older, and a copy that cannot be written stays as the older good one.
    (void)writeFileAtomically(lastGoodPath(), bytes);
    return {};
}

Result<void> StoredFile::remove() const {
    if (readOnly()) return {};
    std::error_code ec;
    // The copy goes first: a kill between the two leaves the file, never the copy alone.
    std::filesystem::remove(lastGoodPath(), ec);
    std::filesystem::remove(file_, ec);
    if (ec) return Error{"cannot remove " + file_.string() + ": " + ec.message()};
    return {};
}

} // namespace engine
