#include "engine/Resources.h"
#include "engine/Log.h"
#include "support/TestRuntime.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

namespace {

using testing_support::TempDir;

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
    resources_.mount({"maps/deep/", deep_.path()});
    resources_.mount({"maps/", own_.path()});
    EXPECT_EQ(resources_.loadText("maps/deep/three"), "deep three");
    EXPECT_EQ(resources_.loadText("maps/one"), "own one");
    resources_.mount({"maps/", assets_.path() / "maps"});
    EXPECT_EQ(resources_.loadText("maps/two"), "assets two");
}

TEST_F(ResourcesTest, MountedPathsNeverClimbOut) {
    resources_.mount({"maps/", own_.path()});
    for (const char* path : {"maps/../secret", "maps/../../secret", "/maps/one", ""})
        EXPECT_EQ(resources_.loadText(path), std::nullopt) << path;
}

} // namespace
