#pragma once

#include <filesystem>
#include <string>

namespace engine {

// One data folder, one game: an advisory lock on "<data folder>/quintaro.lock", held for
// as long as this object lives. A second game on the same folder does not get it, and
// plays without storing anything (StoredFile::setReadOnly) rather than tear the first
// one's files.
class DataFolderLock {
public:
    explicit DataFolderLock(const std::filesystem::path& dataFolder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // True when this game holds the folder (or the folder cannot hold a lock file at all,
    // as a read-only one: there is nothing to tear there).
    bool held() const { return held_; }
    // Why the lock is not held, for the one line that says so.
    const std::string& why() const { return why_; }

private:
    int fd_ = -1;
    bool held_ = false;
    std::string why_;
};

} // namespace engine
