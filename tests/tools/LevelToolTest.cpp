/*
 * Runs the built layout tool as a shell command and judges it by exit status, standard output and
 * standard error. The tests write small layout files into a directory of their own, pass the
 * quoted paths to the tool and compare what comes back. File names matter: s1 or d1 selects
 * single-sided or double-sided rules, so the same text under two names can give different results.
 * Line numbers in expected messages count from 1 in the layout strings. Status 0 means success, 1
 * a file that cannot be used, 2 a command line that cannot be understood.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

struct ToolRun {
    // Stays -1 when the command could not be started or did not exit normally. Real exit codes are
    // never negative, so no expected status can match it by accident.
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the built quintaro-levels with arguments (already quoted) and captures both streams.
class LevelTool : public ::testing::Test {
protected:
    fs::path dir;

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test name and process id keep tests in parallel processes apart. Leftovers under the
        // same name are removed first, because the report tests pass the whole directory to the
        // tool and stray layouts could change their result.
        dir = fs::temp_directory_path() /
              (std::string("quintaro-levels-") + info->name() + "-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string write(const std::string& name, const std::string& text) {
        const fs::path p = dir / name;
        // The unnamed stream is destroyed at the end of this statement, so the file is flushed and
        // closed before the tool starts.
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }

    ToolRun run(const std::string& args) {
        const std::string errFile = (dir / "stderr.txt").string();
        // Only standard output goes through the pipe; the shell sends standard error to a file.
        // With two pipes read in turn, the tool could block on the one not being read.
        const std::string command = std::string("'") + QUINTARO_LEVELS_TOOL + "' " + args + " 2>'" + errFile + "'";
        ToolRun r;
        FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe) return r;
        char buffer[4096];
        std::size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) r.out.append(buffer, n);
        // pclose waits for the command to end, so the error file is complete when it is read
        // below. It returns a wait status, not an exit code, hence the unpacking.
        const int raw = ::pclose(pipe);
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        std::ifstream e(errFile);
        std::ostringstream s;
        s << e.rdbuf();
        r.err = s.str();
        return r;
    }
};

const char* const kExample = "Example\n2\n2\n4\n4\n1111\n1111\n1\n2\n3\n11\n";

// The newline that ends the last line adds no empty entry, so the size is the number of messages
// printed.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

TEST_F(LevelTool, CheckPassesAGoodFileQuietly) {
    const std::string file = write("s1.txt", kExample);
    const ToolRun r = run("check '" + file + "'");
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.out, "");
}

TEST_F(LevelTool, CheckListsEveryProblemAsFileLineMessage) {
    const std::string bad = write("s2.txt", "N\n2\n2\n2\n4\n1a\n11\n3\n3\n4\n11\n111\n1b1\n");
    const std::string good = write("s1.txt", kExample);
    const ToolRun r = run("check '" + good + "' '" + bad + "'");
    EXPECT_EQ(r.status, 1);
    const auto out = lines(r.out);
    ASSERT_EQ(out.size(), 3u) << r.out;
    // rfind with position 0 can match only at the start, so this tests a prefix. Naming the bad
    // file also shows that the good one, checked first, added no line.
    EXPECT_EQ(out[0].rfind(bad + ":6: ", 0), 0u) << out[0];
    EXPECT_EQ(out[1].rfind(bad + ":11: ", 0), 0u) << out[1];
    EXPECT_EQ(out[2].rfind(bad + ":13: ", 0), 0u) << out[2];
    EXPECT_NE(out[0].find("not a digit"), std::string::npos);
    EXPECT_NE(out[1].find("fewer than its 3 columns"), std::string::npos);
}

TEST_F(LevelTool, CheckWarningsAloneExitZero) {
    const std::string file = write("d1.txt", "W\n2\n1\n10\n4\n1100000000\n1\n2\n7\n11\n");
    const ToolRun r = run("check '" + file + "'");
    EXPECT_EQ(r.status, 0);
    const auto out = lines(r.out);
    ASSERT_EQ(out.size(), 2u) << r.out;
    EXPECT_EQ(out[0].rfind(file + ":3: warning: ", 0), 0u) << out[0];
    EXPECT_EQ(out[1].rfind(file + ":9: warning: ", 0), 0u) << out[1];
}

TEST_F(LevelTool, CheckRejectsABlockUnderAHoleWithAFartherLayerOverIt) {
    // Three layers of one block each, the middle one empty: the bottom block would be
    // counted free from the front under the top one, and double-sided the top one from
    // the back over the bottom one.
    const char* const hole = "Hole\n3\n1\n2\n4\n10\n1\n2\n4\n00\n1\n2\n4\n10\n";
    const std::string single = write("s1.txt", hole);
    const ToolRun s = run("check '" + single + "'");
    EXPECT_EQ(s.status, 1);
    auto out = lines(s.out);
    ASSERT_EQ(out.size(), 1u) << s.out;
    EXPECT_EQ(out[0].rfind(single + ":6: layer 0 row 0 column 0: ", 0), 0u) << out[0];
    EXPECT_NE(out[0].find("from the front while the block at layer 2 row 0 column 0 lies over it"), std::string::npos)
        << out[0];

    const std::string dual = write("d1.txt", hole);
    const ToolRun d = run("check '" + dual + "'");
    EXPECT_EQ(d.status, 1);
    out = lines(d.out);
    ASSERT_EQ(out.size(), 2u) << d.out;
    EXPECT_EQ(out[0].rfind(dual + ":6: ", 0), 0u) << out[0];
    EXPECT_EQ(out[1].rfind(dual + ":14: layer 2 row 0 column 0: ", 0), 0u) << out[1];
    EXPECT_NE(out[1].find("from the back"), std::string::npos) << out[1];

    // The hole filled: nothing to report.
    const std::string filled = write("s2.txt", "Filled\n3\n1\n2\n4\n10\n1\n2\n4\n11\n1\n2\n4\n10\n");
    const ToolRun f = run("check '" + filled + "'");
    EXPECT_EQ(f.status, 0) << f.out;
    EXPECT_EQ(f.out, "");
}

// check reports an unopened file on standard output, where its other findings go; info writes its
// errors to standard error.
TEST_F(LevelTool, CheckMissingFileIsAnError) {
    const ToolRun r = run("check '" + (dir / "nope.txt").string() + "'");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("cannot open"), std::string::npos);
}

TEST_F(LevelTool, InfoJsonGivesTheBoardAsTheGameReadsIt) {
    const std::string file = write("d1.txt", kExample);
    const ToolRun r = run("info '" + file + "' --json");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["name"], "Example");
    EXPECT_EQ(j["layers"], 2);
    EXPECT_EQ(j["rows"], (std::vector<int>{2, 1}));
    EXPECT_EQ(j["columns"], (std::vector<int>{4, 2}));
    EXPECT_EQ(j["shifts"], (std::vector<int>{4, 3}));
    // The largest count over the layers: rows 2 and 1 give 2, columns 4 and 2 give 4.
    EXPECT_EQ(j["maxRows"], 2);
    EXPECT_EQ(j["maxColumns"], 4);
    EXPECT_EQ(j["blocks"], 10);
    ASSERT_EQ(j["halfSize"].size(), 3u);
    EXPECT_NEAR(j["halfSize"][0].get<double>(), 1.3395, 1e-6);
    EXPECT_NEAR(j["halfSize"][1].get<double>(), 0.3065, 1e-6);
    EXPECT_NEAR(j["halfSize"][2].get<double>(), 0.9375, 1e-6);
    EXPECT_NEAR(j["scale"].get<double>(), 1.455, 1e-6);
    const auto& cells = j["cells"];
    // Stops here on a wrong count, because the fixed indices below need ten entries. Cells 0 to 3
    // are the first row of layer 0, 4 to 7 its second, and 8 and 9 layer 1.
    ASSERT_EQ(cells.size(), 10u);
    // Block-index order: layer 0 row 0 first.
    EXPECT_EQ(cells[0]["layer"], 0);
    EXPECT_EQ(cells[0]["row"], 0);
    EXPECT_EQ(cells[0]["column"], 0);
    EXPECT_EQ(cells[4]["row"], 1);
    EXPECT_EQ(cells[8]["layer"], 1);
    EXPECT_EQ(cells[9]["column"], 1);
    // Layer 1 (type 3) lies half a column right of layer 0 (type 4): its blocks cover
    // columns 0 to 2 of layer 0's first row from the front.
    EXPECT_EQ(cells[0]["front"], false);
    EXPECT_EQ(cells[0]["back"], true);  // layer 0's back rule is the side rule: first column
    EXPECT_EQ(cells[1]["back"], false); // between two blocks
    EXPECT_EQ(cells[3]["front"], true); // the last column, beyond the top layer
    EXPECT_EQ(cells[4]["front"], true); // the second row lies outside the top layer
    EXPECT_EQ(cells[8]["front"], true);
    EXPECT_EQ(cells[8]["back"], false); // layer 0 lies under it
}

// Seven characters, the length of "Example", are cut off and two bytes that are invalid in UTF-8
// take their place. Each must come out as its own U+FFFD, encoded as EF BF BD.
TEST_F(LevelTool, InfoJsonOfANameLineThatIsNotUtf8ShowsItReplaced) {
    // The name line is taken whole, whatever its bytes; the JSON writer threw on them.
    const std::string file = write("d1.txt", "\xff\xfe" + std::string(kExample).substr(7));
    const ToolRun r = run("info '" + file + "' --json");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto j = nlohmann::json::parse(r.out, nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << r.out;
    EXPECT_EQ(j["name"], "\xef\xbf\xbd\xef\xbf\xbd");
}

TEST_F(LevelTool, InfoOfAMalformedFileFails) {
    const std::string file = write("s1.txt", "N\n1\n1\n2\n4\n1\n");
    const ToolRun r = run("info '" + file + "' --json");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(file + ":6: "), std::string::npos) << r.err;
}

TEST_F(LevelTool, SolveJsonHasTheFieldsOutsideToolsRead) {
    const std::string single = write("s1.txt", "Stack\n2\n1\n1\n4\n1\n1\n1\n4\n1\n");
    const std::string dual = write("d1.txt", "Stack\n2\n1\n1\n4\n1\n1\n1\n4\n1\n");
    const ToolRun r = run("solve '" + single + "' '" + dual + "' --deals 5 --seed 3 --json");
    ASSERT_EQ(r.status, 0) << r.err;
    // One JSON object per line, in the order of the arguments, so the lines are parsed separately.
    const auto out = lines(r.out);
    ASSERT_EQ(out.size(), 2u) << r.out;
    const auto s = nlohmann::json::parse(out[0]);
    EXPECT_EQ(s["file"], single);
    EXPECT_EQ(s["deals"], 5);
    EXPECT_EQ(s["won"], 0);
    EXPECT_EQ(s["lost"], 5);
    EXPECT_EQ(s["undecided"], 0);
    EXPECT_TRUE(s["medianMs"].is_number());
    EXPECT_EQ(s["randomPlayer"], 0.0) << "single-sided: the bottom twin is never free";
    const auto d = nlohmann::json::parse(out[1]);
    EXPECT_EQ(d["won"], 5) << "double-sided: bottom from the back, top from the front";
    EXPECT_EQ(d["randomPlayer"], 100.0);
}

TEST_F(LevelTool, ReportListsWinRatesAndTheRandomPlayerOfEveryLayout) {
    write("d1.txt", "Stack\n2\n1\n1\n4\n1\n1\n1\n4\n1\n");
    write("s1.txt", "Row\n1\n1\n2\n4\n11\n");
    write("s2.txt", "Stack\n2\n1\n1\n4\n1\n1\n1\n4\n1\n");
    // The shell creates stderr.txt in this directory before the tool starts, so the report must
    // cope with a file there that is no layout.
    const ToolRun r = run("report '" + dir.string() + "' --deals 4 --sheet sheet.png");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("![Every layout"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("(sheet.png)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("| d1 | Stack | 2 | 1 x 1 | 2 | 0.000 | 4 | 0 | 0 | 100.0 % | 100.0 % |"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("| s2 | Stack | 2 | 1 x 1 | 2 | 0.000 | 0 | 4 | 0 | 0.0 % | 0.0 % |"), std::string::npos)
        << r.out;
    // s1 is a flat row that is easily cleared and s2 a stack that cannot be won single-sided. Easy
    // before hard is the right order, so no complaint may appear.
    EXPECT_EQ(r.err.find("s1.txt: the random player"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Single-sided: Lowest win rate 0.0 %"), std::string::npos) << r.err;
}

// The two single-sided layouts of the test above, swapped: the hopeless stack comes first. The
// remark goes to standard error and does not change the status.
TEST_F(LevelTool, ReportSaysWhenAListIsNotOrderedByDifficulty) {
    write("s1.txt", "Stack\n2\n1\n1\n4\n1\n1\n1\n4\n1\n");
    write("s2.txt", "Row\n1\n1\n2\n4\n11\n");
    const ToolRun r = run("report '" + dir.string() + "' --deals 4");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("s2.txt: the random player clears it more often than s1"), std::string::npos) << r.err;
}

TEST_F(LevelTool, SolveShowPrintsAWinningOrder) {
    const std::string file = write("s1.txt", "Row\n1\n1\n2\n4\n11\n");
    const ToolRun r = run("solve '" + file + "' --deals 3 --show");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("won 3 (100.0%)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("y_0_z_0_x_0_"), std::string::npos) << r.out;
}

TEST_F(LevelTool, SolveNeedsAModeFromTheFileName) {
    // The name level.txt implies neither mode, so solve fails until --mode supplies one.
    const std::string file = write("level.txt", "Row\n1\n1\n2\n4\n11\n");
    EXPECT_EQ(run("solve '" + file + "' --deals 2").status, 1);
    EXPECT_EQ(run("solve '" + file + "' --deals 2 --mode single").status, 0);
}

TEST_F(LevelTool, BadUsageExitsTwo) {
    EXPECT_EQ(run("").status, 2);
    EXPECT_EQ(run("frobnicate x").status, 2);
    // The status is 2 although x does not exist either: the bad number is a usage error, not the
    // status 1 of a missing file.
    EXPECT_EQ(run("solve x --deals many").status, 2);
}

} // namespace
