// The desktop opens links through xdg-open, which knows no market:// link: the store's
// links reach it as the store's web pages, as in the browser build. A stand-in xdg-open
// early in PATH writes down what it was given.

#include "engine/backend/sdl/SdlPlatform.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

TEST(OpenLink, StoreLinksReachTheDesktopAsTheStoresWebPages) {
    testing_support::TempDir bin;
    const auto said = bin.path() / "said.txt";
    {
        std::ofstream script(bin.path() / "xdg-open");
        script << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << said.string() << "'\n";
    }
    std::filesystem::permissions(bin.path() / "xdg-open", std::filesystem::perms::owner_all);
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (bin.path().string() + ":" + oldPath).c_str(), 1);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::SdlPlatformOptions options;
    options.windowSize = {90, 160};
    options.hiddenWindow = true;
    options.sound = false;
    auto created = engine::createSdlPlatform(options);
    if (!created) {
        setenv("PATH", oldPath.c_str(), 1);
        GTEST_SKIP() << "no window can be opened here: " << created.error().message;
    }
    auto& platform = *created.value();
    EXPECT_TRUE(platform.services().openURL("market://details?id=com.Palvo.Quintaro"));
    EXPECT_TRUE(platform.services().openURL("https://example.org/privacypolicy.php"));
    setenv("PATH", oldPath.c_str(), 1);

    // xdg-open runs on its own; its note is waited for.
    std::string text;
    for (int i = 0; i < 500; ++i) {
        std::ifstream in(said);
        std::stringstream buffer;
        buffer << in.rdbuf();
        text = buffer.str();
        if (std::count(text.begin(), text.end(), '\n') >= 2) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_NE(text.find("https://play.google.com/store/apps/details?id=com.Palvo.Quintaro\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("https://example.org/privacypolicy.php\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("market://"), std::string::npos) << text;
}

} // namespace
