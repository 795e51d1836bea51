#pragma once

#include "engine/Template.h"

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Log;

// A texture as the game refers to it: its resource path and the file behind it. The
// renderer loads the pixels; game code only assigns textures to materials.
struct Texture {
    std::string path; // resource path, e.g. "textures/wall"
    std::string file; // the file under the assets folder (a plain string: materials copy it often)
    bool valid() const { return !path.empty(); }
};

// A folder that serves the resource paths beginning with `prefix` (which ends in "/"):
// "<prefix>name" is read from "<folder>/name" instead of the assets folder.
struct ResourceMount {
    std::string prefix;
    std::filesystem::path folder;
};

// Resources of the build, by path under the assets folder: text, textures and object
// templates. A text path may omit ".txt". Mounts serve parts of the paths from folders of
// their own.
class Resources {
public:
    using FileReader = std::function<std::optional<std::string>(const std::filesystem::path&)>;
    using FileProbe = std::function<bool(const std::filesystem::path&)>;

    Resources(std::filesystem::path assetsDir, Log& log);

    // The longest mounted prefix of a path wins; mounting a prefix again moves it.
    void mount(ResourceMount mount);
    // Backends that read assets through their own layer (SDL_RWops on Android) set this.
    void setFileReader(FileReader reader) { reader_ = std::move(reader); }
    // ...and this, to tell whether a file exists where std::filesystem cannot look.
    void setFileProbe(FileProbe probe) { probe_ = std::move(probe); }

    const std::filesystem::path& assetsDir() const { return assetsDir_; }

    // The text at that path; none when there is no such file, or (with an error logged)
    // when the file is there but cannot be read.
    std::optional<std::string> loadText(std::string_view path) const;
    // Null texture (invalid) when no .png or .jpg lies at that path; that is logged once per
    // path. A picture that a registered atlas holds needs no file of its own.
    Texture loadTexture(std::string_view path) const;
    // Paths of pictures an atlas holds (the renderer draws them from it).
    void addAtlasPictures(const std::vector<std::string>& paths);
    bool holdsAtlasPicture(std::string_view path) const { return atlasPictures_.contains(path); }

    // Assets that come after the game has started (the browser fetches them after its first
    // picture). Until lateAssetsArrived(), a missing file may just not be here yet: it is
    // not reported, and whenAssetsArrive() keeps its callbacks for the arrival. At the
    // arrival, a texture asked for meanwhile is reported: as missing when it has not come,
    // as asked for too early when it has.
    void expectLateAssets() { lateAssetsPending_ = true; }
    bool lateAssetsPending() const { return lateAssetsPending_; }
    void lateAssetsArrived();
    // Runs `callback` now when every asset is here, else once they have arrived.
    void whenAssetsArrive(std::function<void()> callback);
    // The file behind a resource path with one of the given extensions, if any.
    std::optional<std::filesystem::path> locate(std::string_view path, std::initializer_list<const char*> exts) const;
    // The folder that lies where the file of a resource path (or the path with `ext`) should
    // be, if one does: for callers to whom a missing file is normal, a folder there is damage.
    std::optional<std::filesystem::path> folderAt(std::string_view path, const char* ext) const;

    void registerTemplate(std::string path, Template tmpl);
    const Template* loadTemplate(std::string_view path) const;
    bool hasTemplate(std::string_view path) const { return loadTemplate(path) != nullptr; }

private:
    std::filesystem::path resolve(std::string_view path) const;

    std::filesystem::path assetsDir_;
    std::vector<ResourceMount> mounts_;
    Log* log_;
    FileReader reader_;
    FileProbe probe_;
    std::map<std::string, Template, std::less<>> templates_;
    mutable std::set<std::string, std::less<>> missingTextures_;
    std::set<std::string, std::less<>> atlasPictures_;
    bool lateAssetsPending_ = false;
    mutable std::set<std::string, std::less<>> askedEarly_; // textures asked for while pending
    std::vector<std::function<void()>> onArrival_;
};

} // namespace engine
