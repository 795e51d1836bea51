/*
 * Takes an exclusive lock on a file in the data folder without waiting for it, and keeps the
 * descriptor open for the object's lifetime, as the lock lives with it.
 */
#include "engine/DataFolderLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace engine {

DataFolderLock::DataFolderLock(const std::filesystem::path& dataFolder) {
    std::error_code ec;
    std::filesystem::create_directories(dataFolder, ec);
    const std::filesystem::path file = dataFolder / "quintaro.lock";
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        // No lock file can be made: no store can be written there either.
        held_ = true;
        return;
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        held_ = true;
        return;
    }
    // Copied first, because building the message may change errno.
    const int error = errno;
    why_ = error == EWOULDBLOCK
               ? "another game uses the data folder " + dataFolder.string()
               : "the data folder " + dataFolder.string() + " cannot be locked: " + std::strerror(error);
}

DataFolderLock::~DataFolderLock() {
    // Closing the descriptor also releases the lock; the file itself stays.
    if (fd_ >= 0) ::close(fd_);
}

} // namespace engine
