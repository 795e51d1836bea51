/*
 * Checks how engine::Resources turns a path without an extension into a file of the assets folder
 * or of a mounted one, and what it logs when that fails. The fixture lays out small files whose
 * text names their folder, so the text that comes back tells which folder answered. Mounts, the
 * file reader and the atlas names are set on one Resources object, and the lookups after that have
 * to follow the change. Missing or refused paths are expected as an empty optional or an invalid
 * texture.
 */
#include "engine/Resources.h"
#include "engine/Log.h"
#include "support/TestRuntime.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

namespace {

using testing_support::TempDir;

// The parent folders come first because an ofstream does not create them: it would just fail to
// open and the text would be lost.
void put(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// An assets folder and two folders of one's own, each file saying where it lies.
class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        put(assets_.path() / "maps" / "one.txt", "assets one");
        put(assets_.path() / "maps" / "two.txt", "assets two");
        put(assets_.path() / "maps" / "deep" / "three.txt", "assets three");
        put(own_.path() / "one.txt", "own one");
        put(deep_.path() / "three.txt", "deep three");
        put(assets_.path() / "secret.txt", "outside");
    }

    // Members are built from top to bottom, and resources_ takes the path of assets_ and log_ in
    // its initialiser, so both have to stand above it.
    TempDir assets_, own_, deep_;
    engine::Log log_;
    engine::Resources resources_{assets_.path(), log_};
};

TEST_F(ResourcesTest, MountServesItsPrefixFromItsFolder) {
    resources_.mount({"maps/", own_.path()});
    EXPECT_EQ(resources_.loadText("maps/one"), "own one");
    EXPECT_EQ(resources_.loadText("maps/two"), std::nullopt) << "the mount hides the assets' files under it";
    EXPECT_EQ(resources_.loadText("secret"), "outside") << "other paths stay with the assets";
}

TEST_F(ResourcesTest, LongestPrefixWinsAndAMountCanBeMovedAgain) {
    // The deeper prefix is mounted first, so a lookup that simply took the latest mount would
    // search own_ and find no deep/three.txt there.
    resources_.mount({"maps/deep/", deep_.path()});
    resources_.mount({"maps/", own_.path()});
    EXPECT_EQ(resources_.loadText("maps/deep/three"), "deep three");
    EXPECT_EQ(resources_.loadText("maps/one"), "own one");
    // The same prefix again takes the place of the earlier mount: two.txt lies in the assets' maps
    // folder and not in own_.
    resources_.mount({"maps/", assets_.path() / "maps"});
    EXPECT_EQ(resources_.loadText("maps/two"), "assets two");
}

TEST_F(ResourcesTest, MountedPathsNeverClimbOut) {
    resources_.mount({"maps/", own_.path()});
    // With its dots resolved, maps/../secret would name secret.txt in the assets, which exists, so
    // an empty result here means refusal and not absence.
    for (const char* path : {"maps/../secret", "maps/../../secret", "/maps/one", ""})
        EXPECT_EQ(resources_.loadText(path), std::nullopt) << path;
}

TEST_F(ResourcesTest, AFileThereButUnreadableIsLoggedAndReadsAsMissing) {
    // Permissions would do it, but not for root; a reader that fails stands in for them.
    resources_.setFileReader([](const std::filesystem::path&) { return std::optional<std::string>(); });
    EXPECT_EQ(resources_.loadText("maps/one"), std::nullopt);
    ASSERT_EQ(log_.lines().size(), 1u);
    EXPECT_EQ(log_.lines()[0].level, engine::Log::Level::Error);
    EXPECT_TRUE(log_.contains("cannot read " + (assets_.path() / "maps" / "one.txt").string()));
    EXPECT_EQ(resources_.loadText("maps/none"), std::nullopt);
    EXPECT_EQ(log_.lines().size(), 1u) << "a missing file is no error";
}

TEST_F(ResourcesTest, AFolderWhereTheFileShouldBeIsFoundAndReadsAsMissing) {
    std::filesystem::create_directories(assets_.path() / "maps" / "four.txt");
    EXPECT_EQ(resources_.loadText("maps/deep"), std::nullopt);
    // folderAt accepts the bare path or the path with the extension added: maps/deep matches as it
    // stands, maps/four only as four.txt.
    EXPECT_EQ(resources_.folderAt("maps/deep", ".txt"), assets_.path() / "maps" / "deep");
    EXPECT_EQ(resources_.loadText("maps/four"), std::nullopt);
    EXPECT_EQ(resources_.folderAt("maps/four", ".txt"), assets_.path() / "maps" / "four.txt");
    // maps/../maps leads back to a folder that exists and is still turned down.
    for (const char* path : {"maps/one", "maps/none", "maps/../maps", "/maps", ""})
        EXPECT_EQ(resources_.folderAt(path, ".txt"), std::nullopt) << path;
}

TEST_F(ResourcesTest, AMissingTextureIsLoggedOncePerPath) {
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(resources_.loadTexture("ui/none").valid());
    EXPECT_FALSE(resources_.loadTexture("ui/other").valid());
    // Four failed loads leave two lines, one for each distinct path.
    ASSERT_EQ(log_.lines().size(), 2u);
    EXPECT_EQ(log_.lines()[0].text, "missing texture: ui/none");
    EXPECT_EQ(log_.lines()[1].text, "missing texture: ui/other");
}

TEST_F(ResourcesTest, TexturesAreFoundAsPngOrJpegAndAtlasPicturesNeedNoFile) {
    put(assets_.path() / "ui" / "both.png", "png");
    put(assets_.path() / "ui" / "both.jpg", "jpg");
    put(assets_.path() / "ui" / "sky.jpg", "jpg");
    EXPECT_EQ(std::filesystem::path(resources_.loadTexture("ui/both").file).extension(), ".png");
    EXPECT_EQ(std::filesystem::path(resources_.loadTexture("ui/sky").file).extension(), ".jpg");

    resources_.addAtlasPictures({"faces/1"});
    const engine::Texture face = resources_.loadTexture("faces/1");
    EXPECT_TRUE(face.valid());
    EXPECT_TRUE(face.file.empty()) << "the renderer draws it from the atlas";
    EXPECT_FALSE(resources_.loadTexture("faces/2").valid());
    ASSERT_EQ(log_.lines().size(), 1u);
    EXPECT_EQ(log_.lines()[0].text, "missing texture: faces/2");
}

} // namespace
