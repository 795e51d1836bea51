/*
 * Checks a store of typed values kept in a JSON file, and the file helpers that write, set aside
 * and read files. A store reads its file when it is constructed and saves on each set, so the
 * tests simulate a restart by building a second store on the same path. Damage found while reading
 * is reported through the log passed in, and the tests count its lines as well as the values. Each
 * test works in its own temporary directory.
 */
#include "engine/Prefs.h"
#include "engine/FileUtil.h"
#include "engine/Log.h"
#include "support/FileSizeLimit.h"
#include "support/TestRuntime.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

#include <fstream>

namespace {

using testing_support::TempDir;

TEST(Prefs, ValuesSurviveARestartWithTheirTypes) {
    TempDir dir;
    const auto file = dir.path() / "prefs.json";
    {
        engine::Log log;
        engine::Prefs prefs(file, log);
        EXPECT_FALSE(prefs.hasKey("Sound"));
        // An absent key gives the caller's fallback.
        EXPECT_EQ(prefs.getInt("Sound", 7), 7);
        prefs.setInt("Sound", 1);
        prefs.setFloat("MapPosition", -12.5f);
    }
    engine::Log log;
    engine::Prefs prefs(file, log);
    EXPECT_TRUE(prefs.hasKey("Sound"));
    EXPECT_EQ(prefs.getInt("Sound"), 1);
    EXPECT_FLOAT_EQ(prefs.getFloat("MapPosition"), -12.5f);
    // The types are kept apart: asking for a float as an int gives the fallback, not a rounded
    // -12.
    EXPECT_EQ(prefs.getInt("MapPosition", 3), 3) << "a float key is no int";
    EXPECT_TRUE(log.lines().empty());
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "prefs.json.tmp"));
}

TEST(Prefs, CorruptFileIsKeptAsideAndReadAsEmpty) {
    // The last three would read as wrong values: 4294967297 wrapped to 1, 1e300 as infinity.
    const char* cases[] = {"{not json",
                           "[1, 2]",
                           "{\"Sound\": 1}",
                           "{\"Sound\": {\"int\": \"one\"}}",
                           "{\"Sound\": {\"int\": 4294967297}}",
                           "{\"Sound\": {\"int\": -2147483649}}",
                           "{\"Sound\": {\"float\": 1e300}}"};
    // One bad entry condemns the whole file. A bare 1 is refused too, because a value must be
    // wrapped in its type, as in {"int": 1}; -2147483649 is one below the smallest 32-bit int.
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        TempDir dir;
        const auto file = dir.path() / "prefs.json";
        std::ofstream(file) << text;
        engine::Log log;
        engine::Prefs prefs(file, log);
        EXPECT_FALSE(prefs.hasKey("Sound"));
        // An ASSERT, because the next line reads the first entry.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].level, engine::Log::Level::Error);
        EXPECT_TRUE(log.contains("moved aside as " + (dir.path() / "prefs.json.bad").string()));
        EXPECT_EQ(engine::readWholeFile(dir.path() / "prefs.json.bad"), std::string(text));
        // The store stays usable after the damage. The first store is still alive when the second
        // one reads the 0, so setInt saves at once and does not wait for the destructor.
        prefs.setInt("Sound", 0);
        engine::Prefs reread(file, log);
        EXPECT_EQ(reread.getInt("Sound", 5), 0);
    }
}

TEST(Prefs, SecondCorruptFileIsKeptBesideTheFirst) {
    TempDir dir;
    const auto file = dir.path() / "prefs.json";
    engine::Log log;
    // Nothing is ever set here, so there is no good copy to restore. The first pass moves its file
    // to .bad, and the second finds that name taken and goes on to .bad2.
    for (const char* text : {"{first", "{second"}) {
        std::ofstream(file) << text;
        engine::Prefs prefs(file, log);
    }
    EXPECT_EQ(engine::readWholeFile(dir.path() / "prefs.json.bad"), "{first");
    EXPECT_EQ(engine::readWholeFile(dir.path() / "prefs.json.bad2"), "{second");
    EXPECT_TRUE(log.contains("moved aside as " + (dir.path() / "prefs.json.bad2").string()));
}

TEST(Prefs, CorruptFileThatCannotBeMovedIsNotCalledKeptAside) {
    TempDir dir;
    // No name longer than the file system allows can be made beside it, so the move fails.
    const auto file = dir.path() / std::string(252, 'p');
    // The name itself fits, but 252 characters plus ".bad" make 256, one more than the usual limit
    // of 255.
    std::ofstream(file) << "{not json";
    engine::Log log;
    engine::Prefs prefs(file, log);
    EXPECT_FALSE(prefs.hasKey("Sound"));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_FALSE(log.contains("moved aside as")) << log.lines()[0].text;
    EXPECT_TRUE(log.contains("could not be moved aside")) << log.lines()[0].text;
    // When the move fails, the damaged text must stay where it was.
    EXPECT_EQ(engine::readWholeFile(file), "{not json");
}

TEST(Prefs, DumpShowsPlainValues) {
    TempDir dir;
    engine::Log log;
    engine::Prefs prefs(dir.path() / "prefs.json", log);
    prefs.setInt("GameLaunch", 4);
    prefs.setFloat("MapPosition", 2.5f);
    // The type wrappers used on disk are left out here. 2.5 is exact in binary, so the float
    // compares equal to the parsed number.
    EXPECT_EQ(prefs.toJson(), nlohmann::json::parse(R"({"GameLaunch": 4, "MapPosition": 2.5})"));
}

TEST(FileUtil, AtomicWriteReplacesWholeFileOrLeavesTheOldOne) {
    TempDir dir;
    const auto file = dir.path() / "game.settings";
    ASSERT_TRUE(engine::writeFileAtomically(file, "first").ok());
    ASSERT_TRUE(engine::writeFileAtomically(file, "second").ok());
    EXPECT_EQ(engine::readWholeFile(file), "second");
    // A write that fails half way fails cleanly, says why and leaves no temporary file.
    {
        // The limit holds until the end of this block, so the checks and writes after it run
        // without it. The text is 20 characters long, well past 4.
        const testing_support::FileSizeLimit full(4);
        const auto failed = engine::writeFileAtomically(file, "a third, longer text");
        ASSERT_FALSE(failed.ok());
        EXPECT_NE(failed.error().message.find(std::strerror(EFBIG)), std::string::npos) << failed.error().message;
    }
    EXPECT_EQ(engine::readWholeFile(file), "second");
    // Counted before the test adds more entries to the directory; the empty braces stand for the
    // end iterator.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "only the file is there";

    // A link planted at the target is replaced, never written through.
    const auto outside = dir.path() / "outside";
    std::filesystem::create_directory(outside);
    std::ofstream(outside / "victim") << "keep";
    std::filesystem::create_symlink(outside / "victim", dir.path() / "linked");
    ASSERT_TRUE(engine::writeFileAtomically(dir.path() / "linked", "new").ok());
    EXPECT_EQ(engine::readWholeFile(outside / "victim"), "keep");
    EXPECT_FALSE(std::filesystem::is_symlink(dir.path() / "linked"));

    // Nor is a link planted where a temporary file once had a fixed name.
    std::filesystem::create_symlink(outside / "victim", dir.path() / "prefs.json.tmp");
    engine::Log log;
    // The temporary store saves within setInt. The log stays empty, so a prefs file that does not
    // exist yet is no error.
    engine::Prefs(dir.path() / "prefs.json", log).setInt("Sound", 1);
    EXPECT_EQ(engine::readWholeFile(outside / "victim"), "keep") << "written through the link";
    EXPECT_TRUE(log.lines().empty());
}

TEST(FileUtil, KeepAsideTakesTheFirstFreeName) {
    TempDir dir;
    const auto file = dir.path() / "game.settings";
    std::ofstream(dir.path() / "game.settings.bad") << "old";
    std::ofstream(file) << "new";
    // The .bad name is taken by an older file, which must not be overwritten, so the new one goes
    // to .bad2. The result carries the path chosen.
    const auto aside = engine::keepAside(file);
    ASSERT_TRUE(aside.ok()) << aside.error().message;
    EXPECT_EQ(aside.value(), dir.path() / "game.settings.bad2");
    EXPECT_EQ(engine::readWholeFile(dir.path() / "game.settings.bad"), "old");
    EXPECT_EQ(engine::readWholeFile(aside.value()), "new");
    EXPECT_FALSE(std::filesystem::exists(file));
}

} // namespace

namespace {

// Campaign progress and the privacy answer outlive a damaged prefs file: its last good
// copy takes its place, with one line.
TEST(Prefs, ADamagedFileIsReplacedByItsLastGoodCopy) {
    TempDir dir;
    const auto file = dir.path() / "prefs.json";
    engine::Log log;
    {
        engine::Prefs prefs(file, log);
        prefs.setInt("CompletedLevels", 17);
        // Both values must come back later, so the good copy has to include this last save and not
        // lag one behind.
        prefs.setInt("Accepted", 1);
    }
    for (const char* damage : {"", "{\"CompletedLevels\": {\"int\": 1", "\x01\x02 garbage"}) {
        SCOPED_TRACE(damage);
        // Cleared in each pass, so that the count of one line below covers this damage alone.
        log.clear();
        std::ofstream(file, std::ios::binary | std::ios::trunc) << damage;
        engine::Prefs prefs(file, log);
        EXPECT_EQ(prefs.getInt("CompletedLevels"), 17);
        EXPECT_EQ(prefs.getInt("Accepted"), 1);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(log.contains("last good copy")) << log.lines()[0].text;
        // This second store reads a healthy file again, which is why the log still has a single
        // line afterwards.
        EXPECT_EQ(engine::Prefs(file, log).getInt("CompletedLevels"), 17) << "the copy is back on disk";
        EXPECT_EQ(log.lines().size(), 1u);
        // Frees the first name, so each pass starts from the same state.
        std::filesystem::remove(dir.path() / "prefs.json.bad");
    }
}

TEST(FileUtil, BoundedReadRefusesWhatIsNoFileOrTooLargeWithoutWaiting) {
    TempDir dir;
    const auto fifo = dir.path() / "fifo";
    // Nothing ever writes to this pipe, so a plain blocking open or read would hang the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto readFifo = engine::readBoundedFile(fifo, 1024);
    ASSERT_FALSE(readFifo.ok());
    EXPECT_EQ(readFifo.error().message, "is not a file");
    // This device never ends, so reading until the end of the file would not return.
    EXPECT_FALSE(engine::readBoundedFile("/dev/zero", 1024).ok());
    std::ofstream(dir.path() / "big") << std::string(2048, 'x');
    const auto big = engine::readBoundedFile(dir.path() / "big", 1024);
    ASSERT_FALSE(big.ok());
    EXPECT_NE(big.error().message.find("more than the 1024"), std::string::npos) << big.error().message;
    // The limit is inclusive: 2048 bytes pass a limit of 2048.
    EXPECT_EQ(engine::readBoundedFile(dir.path() / "big", 2048).value().size(), 2048u);
}

} // namespace
