/*
 * Tests the layer check on small trees written to a temporary folder, then on the real source
 * tree. A fixture test writes the files it needs and calls check(), which runs LayerCheck over
 * them with the project's own layer table, so a change to that table can change results here.
 * Includes are covered by a table of cases, CMake links and guards by single tests, and the walk
 * through the table by tests that need no files. The last test is the one that holds the code base
 * itself to the table.
 */
#include <gtest/gtest.h>

#include "LayerCheck.h"
#include "LayerTable.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace layering {
namespace {

namespace fs = std::filesystem;

// A throwaway source tree in a temporary folder, holding the headers the cases include so
// that includes beside the including file resolve as in the real tree.
class FixtureTree : public ::testing::Test {
protected:
    fs::path root;

    void SetUp() override {
        // GoogleTest gives this for the running test, so it is asked for here and not when the
        // fixture is constructed.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Names of parameterised tests contain '/', as in "Layering/Includes". Replacing it keeps
        // the tree in a single folder directly under the temporary one.
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        for (char& c : name)
            if (c == '/') c = '-';
        // The test name keeps cases apart within a process, the process id keeps apart test
        // programs running at the same time.
        root = fs::temp_directory_path() / ("quintaro-layering-" + name + "-" + std::to_string(::getpid()));
        // Clears what an interrupted run with the same name and process id may have left; a stray
        // file there would add violations.
        fs::remove_all(root);
        // resolveQuoted looks on disk for a header beside the including file. Without
        // tools/levels/Solver.h, "Solver.h" in tools/levels/LevelTool.cpp would resolve to
        // "src/Solver.h", which is in no layer, and the case would pass without testing its own
        // layer. The stubs have no includes of their own.
        for (const char* header :
             {"src/engine/Log.h", "src/engine/Result.h", "src/services/CurrentState.h", "src/board/model/BoardMatrix.h",
              "tools/levels/Solver.h", "bench/solver/Solver.h", "tests/support/Tree.h"})
            write(header, "#pragma once\n");
    }
    // Also runs after a failed ASSERT in the test body, so failing cases leave no folder behind
    // either.
    void TearDown() override { fs::remove_all(root); }

    // Parent folders are made as needed, and existing ones are no error. Writing a path again
    // replaces its content.
    void write(const std::string& path, const std::string& text) {
        fs::create_directories((root / path).parent_path());
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // check() reads it.
        std::ofstream(root / path, std::ios::binary) << text;
    }

    // A new LayerCheck for each call, because its constructor collects the CMake targets: call
    // this after all files are written. The returned violations own their strings and don't depend
    // on the checker.
    std::vector<Violation> check() const { return LayerCheck(root, layerTable()).run().violations; }
};

// One indented line per violation, for failure messages; an empty list gives an empty string.
std::string describe(const std::vector<Violation>& violations) {
    std::string out;
    for (const Violation& v : violations) out += "\n  " + v.text();
    return out;
}

struct IncludeCase {
    // Becomes the end of the test's name, so it must be unique in the table and use letters,
    // digits and underscores only.
    const char* name;
    // Relative to the fixture's root; its folder decides which layer the case speaks for.
    const char* file;
    const char* text;
    const char* fault; // a part of the one expected message; empty when the file is fine
};

// Each case gets its own tree, as SetUp runs again for every parameter.
class Includes : public FixtureTree, public ::testing::WithParamInterface<IncludeCase> {};

TEST_P(Includes, FlagOnlyIncludesOfHigherOrForeignLayers) {
    const IncludeCase& c = GetParam();
    write(c.file, c.text);
    const std::vector<Violation> found = check();
    // A case without a fault requires the whole tree to pass, the stub headers included, not just
    // the file it wrote.
    if (std::string(c.fault).empty()) {
        EXPECT_TRUE(found.empty()) << describe(found);
        return;
    }
    // Stops before found[0] is read from an empty list. Since exactly one violation is expected, a
    // case can hold only one bad include.
    ASSERT_EQ(found.size(), 1u) << describe(found);
    EXPECT_EQ(found[0].file, c.file);
    // Searched as a substring, so a case can give just the layer, such as "(services)", where the
    // rest of the message adds nothing.
    EXPECT_NE(found[0].message.find(c.fault), std::string::npos) << found[0].text();
}

// Included headers need not exist. In ModelIncludesServices nothing lies at
// src/board/model/services/CurrentState.h, so the include resolves to src/services/CurrentState.h,
// in the services layer. The board model reaches basics and itself, so the message ends its first
// part with "(services)". A header that is never written, such as "gameplay/levelBuild.h", is
// judged by its folder in the same way.
const IncludeCase kIncludeCases[] = {
    {"ModelIncludesEngine", "src/board/model/FaceDeal.h", "#pragma once\n#include \"engine/Log.h\"\n",
     "board model may not include \"engine/Log.h\" (engine)"},
    {"ModelIncludesServices", "src/board/model/Deal.cpp", "#include \"services/CurrentState.h\"\n", "(services)"},
    {"ModelIncludesResult", "src/board/model/LayoutReader.h", "#include \"engine/Result.h\"\n", ""},
    {"ModelIncludesAPlatformLibrary", "src/board/model/Deal.cpp", "#include <vector>\n#include <SDL.h>\n",
     "only the standard library and glm/, not <SDL.h>"},
    {"ModelIncludesGlmAndStd", "src/board/model/Deal.cpp",
     "#include \"board/model/BoardMatrix.h\"\n#include <glm/vec3.hpp>\n#include <cstdint>\n", ""},
    {"EngineCoreIncludesABackend", "src/engine/Runtime.cpp", "#include \"engine/backend/sdl/Renderer.h\"\n",
     "(sdl backend)"},
    {"BackendIncludesEngine", "src/engine/backend/sdl/Renderer.cpp", "#include \"engine/Log.h\"\n", ""},
    {"SdlBackendIncludesTheHeadlessOne", "src/engine/backend/sdl/SdlPlatform.cpp",
     "#include \"engine/backend/headless/HeadlessPlatform.h\"\n", "(headless backend)"},
    {"HeadlessIncludesSdl", "src/engine/backend/headless/HeadlessPlatform.h",
     "#include \"engine/backend/sdl/SdlPlatform.h\"\n", "(sdl backend)"},
    {"BoardSceneIncludesServices", "src/board/currentLevel.cpp", "  #  include \"services/CurrentState.h\"\n",
     "board scene may not include"},
    {"RelativeIncludeUpward", "src/board/showLevel.cpp", "#include \"../services/CurrentState.h\"\n", "(services)"},
    {"ServicesIncludeGameplay", "src/services/CurrentState.cpp", "#include \"gameplay/levelBuild.h\"\n", "(gameplay)"},
    {"GameplayIncludesFrontend", "src/gameplay/levelBuild.cpp", "#include \"frontend/mainMenu.h\"\n", "(frontend)"},
    {"AdSdkIncludesServices", "src/adsdk/AdSdk.cpp", "#include \"services/CurrentState.h\"\n", "(services)"},
    {"ScenesIncludeEveryLayerBelow", "src/scenes/PlayScene.cpp",
     "#include \"frontend/a.h\"\n#include \"gameplay/b.h\"\n#include \"services/CurrentState.h\"\n"
     "#include \"board/LevelBoard.h\"\n#include \"adsdk/AdSdk.h\"\n#include \"engine/Log.h\"\n",
     ""},
    {"ToolIncludesBoardScene", "tools/levels/LevelTool.cpp", "#include \"board/MahjongLevels.h\"\n",
     "levels tool may not include \"board/MahjongLevels.h\" (board scene)"},
    {"ToolIncludesItsOwnHeaderAndTheModel", "tools/levels/LevelTool.cpp",
     "#include \"Solver.h\"\n#include \"board/model/BoardMatrix.h\"\n#include <nlohmann/json.hpp>\n", ""},
    {"FileOutsideEveryLayer", "src/campaign/Map.cpp", "", "belongs to no layer"},
    {"ToolFolderOutsideEveryLayer", "tools/atlas/main.cpp", "#include <vector>\n", "belongs to no layer"},
    // The engine core stays off the device: no window, GL or sound library, whichever file.
    {"EngineCoreIncludesSdl", "src/engine/Scene.cpp", "#include <vector>\n#include <SDL2/SDL.h>\n",
     "engine may include only the standard library and glm/, nlohmann/"},
    {"EngineCoreIncludesGl", "src/engine/Rendering.h", "#pragma once\n#include <GLES3/gl3.h>\n", "not <GLES3/gl3.h>"},
    {"EngineCoreIncludesItsLibraries", "src/engine/StateDump.cpp",
     "#include <nlohmann/json.hpp>\n#include <glm/vec3.hpp>\n#include <unistd.h>\n#include <map>\n", ""},
    {"BackendIncludesSdl", "src/engine/backend/sdl/SdlAudio.cpp", "#include <SDL2/SDL_mixer.h>\n", ""},
    {"SdlBackendIncludesTheWebBackend", "src/engine/backend/sdl/SdlGraphics.cpp",
     "#include \"engine/backend/web/BrowserServices.h\"\n", "sdl backend may not include"},
    {"WebBackendIncludesTheGame", "src/engine/backend/web/BrowserServices.cpp",
     "#include \"services/CurrentState.h\"\n", "(services)"},
    {"BackendFolderWithoutARow", "src/engine/backend/android/AndroidPlatform.cpp", "#include \"engine/Log.h\"\n",
     "src/engine/backend/android has no row of its own"},
    {"AppIncludesEveryBackend", "src/app/GameRun.cpp",
     "#include \"engine/backend/web/BrowserMainLoop.h\"\n#include \"engine/backend/sdl/SdlPlatform.h\"\n"
     "#include \"engine/backend/headless/HeadlessPlatform.h\"\n",
     ""},
    {"AssetGeneratorIncludesTheMapRoad", "tools/assetgen/src/map.cpp",
     "#include \"scenes/MapPath.h\"\n#include <SDL.h>\n#include <cmath>\n", ""},
    {"AssetGeneratorIncludesAScene", "tools/assetgen/src/map.cpp", "#include \"scenes/MapScene.h\"\n", "(scenes)"},
    {"AssetGeneratorIncludesJson", "tools/assetgen/src/check.cpp", "#include <nlohmann/json.hpp>\n",
     "not <nlohmann/json.hpp>"},
    {"MapRoadIncludesTheEngine", "src/scenes/MapPath.h", "#pragma once\n#include \"engine/Log.h\"\n", "(engine)"},
    {"ManPageIncludesTheEngine", "tools/manpage/ManPage.cpp", "#include \"engine/Log.h\"\n", "(engine)"},
    {"BenchIncludesTheAppAndTheTool", "bench/solver/SolverBench.cpp",
     "#include \"app/GameRun.h\"\n#include \"Solver.h\"\n#include <benchmark/benchmark.h>\n", ""},
    {"BenchIncludesATest", "bench/solver/SolverBench.cpp", "#include \"../../tests/support/Tree.h\"\n", "(tests)"},
    {"TestIncludesEveryLayer", "tests/app/GameRunTest.cpp",
     "#include \"app/GameRun.h\"\n#include \"engine/backend/sdl/Renderer.h\"\n#include <gtest/gtest.h>\n", ""},
};

// Names the tests after their case instead of the default index, so a failure or a filter points
// to the row even after rows are added or moved.
INSTANTIATE_TEST_SUITE_P(Layering, Includes, ::testing::ValuesIn(kIncludeCases),
                         [](const auto& info) { return std::string(info.param.name); });

using Links = FixtureTree;

TEST_F(Links, AnUpwardLinkIsFlaggedAtItsLine) {
    // The second line would be an upward link if it were live. It must be blanked out, or two
    // violations would be found instead of one.
    write("src/engine/CMakeLists.txt", "add_library(quintaro_engine STATIC a.cpp)\n"
                                       "# once: target_link_libraries(quintaro_engine PUBLIC quintaro_services)\n");
    write("src/board/CMakeLists.txt", "add_library(quintaro_board STATIC b.cpp)\n"
                                      "target_link_libraries(quintaro_board PUBLIC quintaro_engine\n"
                                      "                      quintaro_services)\n");
    // Defines the target that the board file, read earlier, already links to; this works because
    // targets are collected before links are checked. The link down to quintaro_board is allowed,
    // and glm::glm is no target of a layer, so this file adds nothing.
    write("src/services/CMakeLists.txt", "add_library(quintaro_services STATIC c.cpp)\n"
                                         "target_link_libraries(quintaro_services PUBLIC quintaro_board glm::glm)\n");
    const std::vector<Violation> found = check();
    ASSERT_EQ(found.size(), 1u) << describe(found);
    // The list at the end follows the walk through the uses: what a layer builds on comes before
    // it, a layer already reached is not repeated, and the starting layer is last.
    EXPECT_EQ(found[0].text(), "src/board/CMakeLists.txt:3: quintaro_board (board scene) may not link "
                               "quintaro_services (services); it builds on basics, board model, engine, board scene");
}

// No file here defines quintaro_adsdk, so the link inside the guard is passed over, and the one
// violation comes from the guard alone.
TEST_F(Links, AGuardedLinkIsFlagged) {
    write("src/scenes/CMakeLists.txt", "add_library(quintaro_scenes STATIC a.cpp)\n"
                                       "if(TARGET quintaro_adsdk)\n"
                                       "  target_link_libraries(quintaro_scenes PUBLIC quintaro_adsdk)\n"
                                       "endif()\n");
    const std::vector<Violation> found = check();
    ASSERT_EQ(found.size(), 1u) << describe(found);
    EXPECT_EQ(found[0].file, "src/scenes/CMakeLists.txt");
    // The line of the if(), not of the link inside it.
    EXPECT_EQ(found[0].line, 2);
}

TEST_F(Links, AGuardOnAnImportedLibraryIsAFactOfTheMachine) {
    write("tests/fuzz/CMakeLists.txt", "if(TARGET PkgConfig::SDL2)\n"
                                       "  quintaro_fuzz_target(wav WavFuzz.cpp quintaro_sdl PkgConfig::SDL2)\n"
                                       "endif()\n"
                                       "if(NOT TARGET quintaro_web)\n"
                                       "endif()\n");
    const std::vector<Violation> found = check();
    ASSERT_EQ(found.size(), 1u) << describe(found);
    EXPECT_EQ(found[0].line, 4);
}

TEST(LayerTable, EveryLayerReachesDownWithoutACircle) {
    for (const Layer& layer : layerTable()) EXPECT_NO_THROW(reachableLayers(layerTable(), layer.name)) << layer.name;
    // The walk goes from a to b and back to a, which is still open on the path, so it throws
    // instead of recursing without end.
    const std::vector<Layer> circle = {{"a", {"src/a"}, {"b"}, {}}, {"b", {"src/b"}, {"a"}, {}}};
    EXPECT_THROW(reachableLayers(circle, "a"), std::logic_error);
    // "typo" has no row, so looking it up throws; a misspelt name in uses can't quietly shrink
    // what a layer may reach.
    const std::vector<Layer> unknown = {{"a", {"src/a"}, {"typo"}, {}}};
    EXPECT_THROW(reachableLayers(unknown, "a"), std::logic_error);
}

TEST(LayerTable, TheBoardModelBuildsOnlyOnTheBasics) {
    // Compared in order as well as content: basics is reached first and the layer itself is added
    // last. Any new use of the board model, direct or through another layer, fails here.
    EXPECT_EQ(reachableLayers(layerTable(), "board model"), (std::vector<std::string>{"basics", "board model"}));
}

TEST(Layering, SourceTreeKeepsItsLayers) {
    // Uses the default subfolder rows, as the fixture's check() does, so both judge by the same
    // rules.
    const CheckReport report = LayerCheck(QUINTARO_SOURCE_DIR, layerTable()).run();
    // An empty list alone proves little: folders that don't exist are skipped, so a wrong root
    // would give no violations either. The counts below therefore require at least one C++ file in
    // each layer named, and a layer absent from the map counts as 0.
    EXPECT_TRUE(report.violations.empty()) << describe(report.violations);
    // The check read the real tree, not an empty folder.
    for (const char* layer :
         {"engine", "headless backend", "sdl backend", "web backend", "board model", "solver", "board scene",
          "services", "map road", "scenes", "app", "levels tool", "manpage tool", "asset generator", "bench", "tests"})
        EXPECT_GT(report.filesPerLayer.count(layer) ? report.filesPerLayer.at(layer) : 0, 0) << layer;
}

} // namespace
} // namespace layering
