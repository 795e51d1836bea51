#include "app/search/AssetSearch.h"

#include "support/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// A folder that holds the game's assets as far as the search can tell.
void makeAssets(const fs::path& dir) {
    fs::create_directories(dir / "Localization");
    std::ofstream(dir / "Localization" / "English.xml") << "<strings/>\n";
}

TEST(AssetSearch, PicksTheFirstFolderThatHoldsTheAssets) {
    struct Case {
        const char* what;
        std::vector<const char*> assets; // folders made to hold assets, under the root
        std::vector<const char*> empty;  // folders made without them
        const char* expected;            // under the root; null: none found
    } cases[] = {
        {"installed layout", {"usr/share/quintaro"}, {}, "usr/share/quintaro"},
        {"build tree", {"build/assets"}, {}, "build/assets"},
        {"installed layout before the build tree", {"usr/share/quintaro", "build/assets"}, {}, "usr/share/quintaro"},
        {"a share folder without the assets is passed over", {"build/assets"}, {"usr/share/quintaro"}, "build/assets"},
        {"nothing anywhere", {}, {"usr/share/quintaro", "build/assets"}, nullptr},
    };
    for (const Case& c : cases) {
        testing_support::TempDir root;
        for (const char* dir : c.assets) makeAssets(root.path() / dir);
        for (const char* dir : c.empty) fs::create_directories(root.path() / dir);
        // The program sits in <root>/usr/bin, two folders below <root>/build/assets as a
        // build tree's game sits below its assets link.
        fs::create_directories(root.path() / "usr" / "bin");
        const app::AssetSearch search(root.path() / "usr" / "bin", "../../build/assets");
        const auto found = search.find();
        if (c.expected) EXPECT_EQ(found, root.path() / c.expected) << c.what;
        else EXPECT_FALSE(found) << c.what;
    }
}

TEST(AssetSearch, NamesTheFoldersItLooksAtWithoutDots) {
    // SDL reports the program's folder with a trailing slash.
    const app::AssetSearch search("/opt/game/bin/", "../lib/assets");
    EXPECT_EQ(search.candidates(), (std::vector<fs::path>{"/opt/game/share/quintaro", "/opt/game/lib/assets"}));
    EXPECT_EQ(app::AssetSearch("/opt/game/bin", "").candidates(), std::vector<fs::path>{"/opt/game/share/quintaro"});
}

} // namespace
