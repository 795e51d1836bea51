#include "engine/Resources.h"

#include "engine/FileUtil.h"
#include "engine/Log.h"

#include <utility>

namespace engine {

Resources::Resources(std::filesystem::path assetsDir, Log& log)
    : assetsDir_(std::move(assetsDir)), log_(&log), reader_(readWholeFile),
      probe_([](const std::filesystem::path& file) {
          // With an error_code a failed query counts as "no file" instead of throwing.
          std::error_code ec;
          return std::filesystem::is_regular_file(file, ec);
      }) {}

void Resources::mount(ResourceMount mount) {
    // Dropping the old entry first keeps one mount per prefix, so resolve never meets two of equal
    // length that both match.
    std::erase_if(mounts_, [&](const ResourceMount& m) { return m.prefix == mount.prefix; });
    mounts_.push_back(std::move(mount));
}

std::filesystem::path Resources::resolve(std::string_view path) const {
    const ResourceMount* best = nullptr;
    // With mounts "Levels/" and "Levels/Old/", the path "Levels/Old/a" matches both; the longer
    // one wins and "a" is looked up in its folder.
    for (const ResourceMount& m : mounts_)
        if (path.starts_with(m.prefix) && (!best || m.prefix.size() > best->prefix.size())) best = &m;
    if (best) return best->folder / std::string(path.substr(best->prefix.size()));
    return assetsDir_ / std::string(path);
}

std::optional<std::filesystem::path> Resources::locate(std::string_view path,
                                                       std::initializer_list<const char*> exts) const {
    // Resource paths never climb out of the assets folder.
    if (path.empty() || path.find("..") != std::string_view::npos || path.front() == '/') return std::nullopt;
    const std::filesystem::path base = resolve(path);
    if (probe_(base)) return base;
    for (const char* ext : exts) {
        std::filesystem::path candidate = base;
        // Appending keeps dots in the name: "level.1" becomes "level.1.txt", where
        // replace_extension would give "level.txt".
        candidate += ext;
        if (probe_(candidate)) return candidate;
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> Resources::folderAt(std::string_view path, const char* ext) const {
    if (path.empty() || path.find("..") != std::string_view::npos || path.front() == '/') return std::nullopt;
    std::filesystem::path base = resolve(path);
    std::error_code ec;
    if (std::filesystem::is_directory(base, ec)) return base;
    base += ext;
    if (std::filesystem::is_directory(base, ec)) return base;
    return std::nullopt;
}

std::optional<std::string> Resources::loadText(std::string_view path) const {
    const auto file = locate(path, {".txt"});
    if (!file) return std::nullopt;
    // Refused before a byte is read where the file system can tell the size (an APK's
    // assets cannot say; their reader stops at its own cap).
    const std::size_t cap = path.starts_with("Levels/") ? fileCap::kLayout : fileCap::kTable;
    std::error_code ec;
    if (const auto size = std::filesystem::file_size(*file, ec); !ec && size > cap) {
        log_->error("cannot read " + file->string() + ": it is " + std::to_string(size) + " bytes, more than the " +
                    std::to_string(cap) + " a file of its kind may hold");
        return std::nullopt;
    }
    // There but unreadable (its permissions, a failing disk): the caller goes on as for a
    // missing file, but the player's log says why.
    std::optional<std::string> text = reader_(*file);
    if (!text) log_->error("cannot read " + file->string());
    return text;
}

Texture Resources::loadTexture(std::string_view path) const {
    const auto file = locate(path, {".png", ".jpg"});
    if (!file) {
        if (atlasPictures_.contains(path)) return {std::string(path), {}};
        if (lateAssetsPending_) {
            // Not here yet, which is no fault as such; the arrival tells (lateAssetsArrived).
            askedEarly_.insert(std::string(path));
            return {};
        }
        // Once per path: a scene that uses a picture twice, or is loaded again, says it once.
        if (missingTextures_.insert(std::string(path)).second) log_->error("missing texture: " + std::string(path));
        return {};
    }
    return {std::string(path), file->string()};
}

void Resources::addAtlasPictures(const std::vector<std::string>& paths) {
    atlasPictures_.insert(paths.begin(), paths.end());
}

void Resources::lateAssetsArrived() {
    lateAssetsPending_ = false;
    // A callback may ask for another: those run at once, since nothing is pending now.
    for (auto& callback : std::exchange(onArrival_, {})) callback();
    // A texture asked for before the arrival stays blank where it was asked for: one that
    // has come now was asked for too early (its user should have waited for the arrival).
    for (const std::string& path : std::exchange(askedEarly_, {})) {
        if (atlasPictures_.contains(path) || locate(path, {".png", ".jpg"}))
            log_->error("texture " + path + " was asked for before the later assets arrived and stays blank");
        else if (missingTextures_.insert(path).second) log_->error("missing texture: " + path);
    }
}

void Resources::whenAssetsArrive(std::function<void()> callback) {
    if (lateAssetsPending_) onArrival_.push_back(std::move(callback));
    else callback();
}

void Resources::registerTemplate(std::string path, Template tmpl) {
    // Registering a path again assigns over the stored template, so pointers handed out by
    // loadTemplate stay valid and show the new content.
    templates_.insert_or_assign(std::move(path), std::move(tmpl));
}

const Template* Resources::loadTemplate(std::string_view path) const {
    auto it = templates_.find(path);
    return it == templates_.end() ? nullptr : &it->second;
}

} // namespace engine
