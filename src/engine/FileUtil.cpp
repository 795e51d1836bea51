/*
 * Reads files into memory under a byte cap, and replaces files so that the target name leads to
 * either the old content or the new. Descriptors sit in a FileDescriptor, so an early return
 * closes them too. A write goes through a temporary name, a flush, a rename and a flush of the
 * folder, and that order is what makes it hold after a crash.
 */
#include "engine/FileUtil.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace engine {

namespace {

std::string errnoText(int error) { return std::strerror(error); }

// Closes a descriptor when it goes out of scope.
class FileDescriptor {
public:
    // Takes ownership of the descriptor; a negative one from a failed open is accepted and never
    // closed.
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    // Closes now, giving the errno of a failed close or 0.
    int close() {
        // Emptied before the close, so the destructor cannot close the same number again after
        // another open has been given it.
        const int fd = std::exchange(fd_, -1);
        return fd >= 0 && ::close(fd) != 0 ? errno : 0;
    }

private:
    int fd_;
};

// A name no other writer uses: this process, a counter and the clock.
std::filesystem::path uniqueTemporary(const std::filesystem::path& path) {
    // Tells apart two writes of one process within the same second. In process 812, the third call
    // for "a.txt" at clock 1700012345 gives "a.txt.812.2.12345.tmp".
    static std::atomic<unsigned> counter{0};
    std::filesystem::path tmp = path;
    tmp += "." + std::to_string(::getpid()) + "." + std::to_string(counter.fetch_add(1)) + "." +
           std::to_string(static_cast<unsigned long long>(::time(nullptr)) % 100000) + ".tmp";
    return tmp;
}

bool writeAll(int fd, std::string_view bytes, int& error) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            error = errno;
            return false;
        }
        // A write may take only part: of 10000 bytes with 4096 taken, the next turn offers the
        // remaining 5904.
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

} // namespace

Result<std::string> readBoundedFile(const std::filesystem::path& path, std::size_t cap) {
    // O_NONBLOCK: opening a pipe with no writer must not wait; the kind is checked before a read.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) return Error{"cannot open it: " + errnoText(errno)};
    struct stat st {};
    // Asks the open descriptor, not the path, so the file checked is the file read even if the
    // name is replaced meanwhile.
    if (::fstat(fd.get(), &st) != 0) return Error{"cannot look at it: " + errnoText(errno)};
    if (!S_ISREG(st.st_mode)) return Error{"is not a file"};
    if (static_cast<unsigned long long>(st.st_size) > cap)
        return Error{"is " + std::to_string(st.st_size) + " bytes, more than the " + std::to_string(cap) +
                     " a file of its kind may hold"};
    std::string text;
    text.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    // A file that grows while it is read is read only up to the cap.
    for (;;) {
        // A full buffer does not prove the end of the file. With 100 bytes and a large cap, the
        // first read fills 100, the buffer grows to 4196, the next read gives 0 and the text is
        // cut back to 100.
        if (got == text.size()) {
            if (text.size() >= cap) break;
            text.resize(std::min(cap, text.size() + 4096));
        }
        const ssize_t n = ::read(fd.get(), text.data() + got, text.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            return Error{"cannot read it: " + errnoText(errno)};
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    text.resize(got);
    return text;
}

std::optional<std::string> readWholeFile(const std::filesystem::path& path) {
    Result<std::string> text = readBoundedFile(path, fileCap::kAsset);
    // The reason is dropped here; an empty file still gives an empty string, not nullopt.
    if (!text) return std::nullopt;
    return std::move(text).value();
}

Result<void> writeFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
    std::error_code ec;
    // A bare file name has no parent path, and an empty path could not be opened for the folder
    // flush below.
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    std::filesystem::create_directories(folder, ec);
    const std::filesystem::path tmp = uniqueTemporary(path);
    // A new file of its own: never an old one, never through a link planted at the name.
    FileDescriptor fd(::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (fd.get() < 0) return Error{"cannot create " + tmp.string() + ": " + errnoText(errno)};
    int error = 0;
    bool good = writeAll(fd.get(), bytes, error);
    // The bytes must be on disk before the rename, or a crash could leave the target name on
    // incomplete content.
    if (good && ::fsync(fd.get()) != 0) {
        error = errno;
        good = false;
    }
    // A close can still report a failed write; an earlier error is kept over it.
    if (const int closed = fd.close(); good && closed != 0) {
        error = closed;
        good = false;
    }
    if (!good) {
        std::filesystem::remove(tmp, ec);
        return Error{"cannot write " + tmp.string() + ": " + errnoText(error)};
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        error = errno;
        std::filesystem::remove(tmp, ec);
        return Error{"cannot replace " + path.string() + ": " + errnoText(error)};
    }
    // The rename itself reaches the disk only with its folder.
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // The new content is already in place, so a failed folder flush does not turn the result into
    // an error.
    if (dir.get() >= 0) ::fsync(dir.get());
    return {};
}

Result<std::filesystem::path> keepAside(const std::filesystem::path& file) {
    constexpr int kMostCopies = 100;
    for (int n = 1; n <= kMostCopies; ++n) {
        std::filesystem::path aside = file;
        aside += n == 1 ? ".bad" : ".bad" + std::to_string(n);
        std::error_code ec;
        // symlink_status does not follow links, so a dangling link counts as taken too; the rename
        // below would replace it.
        const bool taken = std::filesystem::exists(std::filesystem::symlink_status(aside, ec));
        if (ec && ec != std::errc::no_such_file_or_directory)
            return Error{"cannot look for " + aside.string() + ": " + ec.message()};
        if (taken) continue;
        std::filesystem::rename(file, aside, ec);
        if (ec) return Error{"cannot rename it to " + aside.string() + ": " + ec.message()};
        return aside;
    }
    return Error{std::to_string(kMostCopies) + " kept-aside copies are there already"};
}

} // namespace engine
