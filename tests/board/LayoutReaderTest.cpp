/*
 * Feeds layout texts to the reader and checks the board, or the line number and message of the
 * error. A text is a name line and a layer count, then for each layer its row count, column count,
 * shift type and rows of cell digits. readLayout stops at the first problem, while checkLayout
 * goes on to list further errors and warnings; the error cases run both and require the same first
 * error. readLayoutHead and readLayoutInto are held to the same limits and error lines where they
 * are tested.
 */
#include <gtest/gtest.h>

#include "BoardFixtures.h"
#include "board/model/LayoutReader.h"

namespace levels {
namespace {

// Puts a CR before each line feed, which gives the text the line ends of a Windows file.
std::string withCrLf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// LevelName is left out because the callers' texts have different names. The sizes are half
// extents: 1.3395 agrees with 4 blocks of 0.669 and 3 gaps of 0.001, halved.
void expectExampleBoard(const BoardMatrix& b) {
    EXPECT_EQ(b.LayerCount, 2);
    EXPECT_EQ(b.LayerZ, (std::vector<int>{2, 1}));
    EXPECT_EQ(b.LayerX, (std::vector<int>{4, 2}));
    EXPECT_EQ(b.LayerShift, (std::vector<int>{4, 3}));
    EXPECT_EQ(b.MaxLayerZ, 2);
    EXPECT_EQ(b.MaxLayerX, 4);
    EXPECT_EQ(b.blocksCount, 10);
    EXPECT_FLOAT_EQ(b.LevelSizeY, 0.3065f);
    EXPECT_FLOAT_EQ(b.LevelSizeX, 1.3395f);
    EXPECT_FLOAT_EQ(b.LevelSizeZ, 0.9375f);
    // Guards the indexing below. In a helper a failed ASSERT leaves only the helper, so the
    // calling test still runs on.
    ASSERT_EQ(b.LevelMatrix.size(), 2u);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(b.LevelMatrix[0].at(r, c), 1);
    EXPECT_EQ(b.LevelMatrix[1].rows, 1);
    EXPECT_EQ(b.LevelMatrix[1].columns, 2);
    EXPECT_EQ(b.LevelMatrix[1].at(0, 0), 1);
    EXPECT_EQ(b.LevelMatrix[1].at(0, 1), 1);
}

TEST(LayoutReader, ReadsTheExampleFile) {
    const Result<BoardMatrix> read = readLayout(test::kExampleLayout);
    ASSERT_TRUE(read.ok()) << read.error().message;
    EXPECT_EQ(read.value().LevelName, "Example");
    expectExampleBoard(read.value());
}

// A CR at the end of a number or row line does no harm, but the name line is kept byte for byte,
// so its CR stays.
TEST(LayoutReader, CrLfTwinGivesTheSameBoardAndKeepsTheCrInTheName) {
    const Result<BoardMatrix> read = readLayout(withCrLf(test::kExampleLayout));
    ASSERT_TRUE(read.ok()) << read.error().message;
    EXPECT_EQ(read.value().LevelName, "Example\r");
    expectExampleBoard(read.value());
}

// Covers blanks on either side, a tab, a plus sign and a CR after the number. The last row also
// ends without a line feed.
TEST(LayoutReader, NumberLinesMayCarryWhiteSpace) {
    const Result<BoardMatrix> read = readLayout("N\n 2 \n\t2\n4  \n+4\n1111\n1111\n1\r\n2\n3\n11");
    ASSERT_TRUE(read.ok()) << read.error().message;
    expectExampleBoard(read.value());
}

// The column count is 2, so just the leading "11" is read. The ones further along the line do not
// reach blocksCount, and the lines after the last row are not looked at.
TEST(LayoutReader, LongRowLinesAreReadUpToTheColumnCount) {
    const Result<BoardMatrix> read = readLayout("Long\n1\n1\n2\n4\n11xyz 0101\nextra lines\nare ignored\n");
    ASSERT_TRUE(read.ok()) << read.error().message;
    EXPECT_EQ(read.value().blocksCount, 2);
    EXPECT_EQ(read.value().LevelMatrix[0].columns, 2);
}

// Only the digit 1 is a block: the row has one at column 0 and one at column 9. Without the last
// one the count would be 1, and the layout would be refused as odd.
TEST(LayoutReader, DigitsTwoToNineAreStoredButNotCounted) {
    const Result<BoardMatrix> read = readLayout("D\n1\n1\n10\n4\n1234567891\n");
    ASSERT_TRUE(read.ok()) << read.error().message;
    EXPECT_EQ(read.value().blocksCount, 2);
    for (int c = 0; c < 9; ++c) EXPECT_EQ(read.value().LevelMatrix[0].at(0, c), c + 1);
    EXPECT_EQ(read.value().LevelMatrix[0].at(0, 9), 1);
}

// The layers are 1 x 2, 3 x 1 and 1 x 5 (rows x columns), so the row maximum comes from the second
// layer and the column maximum from the third.
TEST(LayoutReader, MaximaMayComeFromDifferentLayers) {
    const Result<BoardMatrix> read = readLayout("M\n3\n1\n2\n4\n11\n3\n1\n4\n1\n1\n0\n1\n5\n4\n00000\n");
    ASSERT_TRUE(read.ok()) << read.error().message;
    EXPECT_EQ(read.value().MaxLayerZ, 3);
    EXPECT_EQ(read.value().MaxLayerX, 5);
}

// One broken text with the line, counted from 1, and a piece of the message its error must have.
struct BadLayout {
    const char* what;
    const char* text;
    int line;
    const char* messagePart;
};

void PrintTo(const BadLayout& bad, std::ostream* os) { *os << bad.what; }

class LayoutReaderErrors : public ::testing::TestWithParam<BadLayout> {};

TEST_P(LayoutReaderErrors, ReportsTheFirstProblemWithItsLine) {
    const BadLayout& bad = GetParam();
    const Result<BoardMatrix> read = readLayout(bad.text);
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.error().line, bad.line) << read.error().message;
    EXPECT_NE(read.error().message.find(bad.messagePart), std::string::npos) << read.error().message;
    // The checker's first error is the reader's.
    const LayoutCheck check = checkLayout(bad.text);
    ASSERT_FALSE(check.errors.empty());
    EXPECT_EQ(check.errors.front().line, read.error().line);
    EXPECT_EQ(check.errors.front().message, read.error().message);
}

INSTANTIATE_TEST_SUITE_P(
    Reader, LayoutReaderErrors,
    ::testing::Values(BadLayout{"layer count not a number", "N\ntwo\n1\n2\n4\n11\n", 2, "not an integer"},
                      BadLayout{"row count not a number", "N\n1\n1x\n2\n4\n11\n", 3, "not an integer"},
                      BadLayout{"column count empty", "N\n1\n1\n\n4\n11\n", 4, "not an integer"},
                      BadLayout{"shift type not a number", "N\n1\n1\n2\nfour\n11\n", 5, "not an integer"},
                      BadLayout{"negative row count", "N\n1\n-1\n2\n4\n11\n", 3, "below 0"},
                      BadLayout{"no layer", "N\n0\n", 2, "below 1"}, BadLayout{"empty text", "", 2, "too few lines"},
                      BadLayout{"head cut short", "N\n2\n1\n2\n4\n11\n1", 8, "too few lines"},
                      BadLayout{"rows cut short", "N\n1\n3\n2\n4\n11\n11", 8, "too few lines"},
                      BadLayout{"layer count beyond the lines", "N\n10\n1\n2\n4\n11", 7, "too few lines"},
                      BadLayout{"huge layer count", "N\n2000000000\n1\n2\n4\n11", 2, "above 12"},
                      BadLayout{"13 layers", "N\n13\n1\n2\n4\n11", 2, "above 12"},
                      BadLayout{"21 rows", "N\n1\n21\n2\n4\n11", 3, "above 20"},
                      BadLayout{"21 columns", "N\n1\n1\n21\n4\n11", 4, "above 20"},
                      BadLayout{"a later layer past the limit", "N\n2\n1\n2\n4\n11\n1\n1000\n4\n1", 8, "above 20"},
                      BadLayout{"row shorter than its columns", "N\n1\n2\n4\n4\n1111\n11\n", 7, "fewer than its 4"},
                      BadLayout{"cell not a digit", "N\n1\n2\n2\n4\n11\n1.\n", 7, "not a digit"},
                      BadLayout{"odd number of blocks", "N\n2\n1\n2\n4\n11\n1\n1\n4\n1\n", 10,
                                "odd number of blocks (3)"},
                      BadLayout{"no block", "N\n1\n1\n2\n4\n00\n", 6, "no block"}),
    [](const ::testing::TestParamInfo<BadLayout>& info) {
        // GoogleTest takes only letters, digits and underscores in a test name, so the other
        // characters are replaced. The results must stay distinct, so two cases may not differ in
        // punctuation alone.
        std::string name = info.param.what;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

// A layout of `layers` layers of rows x columns cells, every cell a block.
std::string fullLayout(int layers, int rows, int columns) {
    std::string text = "Full\n" + std::to_string(layers) + "\n";
    for (int k = 0; k < layers; ++k) {
        text += std::to_string(rows) + "\n" + std::to_string(columns) + "\n4\n";
        for (int r = 0; r < rows; ++r) text += std::string(static_cast<std::size_t>(columns), '1') + "\n";
    }
    return text;
}

// The limits themselves are allowed: 12 layers of 20 x 20 cells make 4800 blocks. The text is
// about 5 KB, far below the size limit, so the size check cannot refuse a layout the other limits
// accept.
TEST(LayoutReader, TheLargestLayoutWithinTheLimitsIsRead) {
    const std::string text = fullLayout(kMaxLayers, kMaxRows, kMaxColumns);
    ASSERT_LE(text.size(), kMaxLayoutBytes);
    const Result<BoardMatrix> read = readLayout(text);
    ASSERT_TRUE(read.ok()) << read.error().message;
    EXPECT_EQ(read.value().blocksCount, kMaxLayers * kMaxRows * kMaxColumns);
    EXPECT_TRUE(checkLayout(text).ok());
    EXPECT_TRUE(readLayoutHead(text).ok());
}

TEST(LayoutReader, ATextPastTheSizeLimitIsRefusedBeforeItsLinesAreRead) {
    // A good layout followed by blank lines: only its size is wrong.
    std::string text = test::kExampleLayout;
    // Padded to exactly 1048576 bytes the text still reads; the one byte added after that is what
    // tips it over.
    text.resize(kMaxLayoutBytes, '\n');
    ASSERT_TRUE(readLayout(text).ok());
    text += '\n';
    const Result<BoardMatrix> read = readLayout(text);
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.error().line, 0);
    EXPECT_NE(read.error().message.find("1048577 bytes"), std::string::npos) << read.error().message;
    const LayoutCheck check = checkLayout(text, PlayMode::DoubleSided);
    ASSERT_EQ(check.errors.size(), 1u);
    EXPECT_EQ(check.errors.front().message, read.error().message);
    const Result<LayoutHead> head = readLayoutHead(text);
    ASSERT_FALSE(head.ok());
    EXPECT_EQ(head.error().message, read.error().message);
}

TEST(LayoutReader, TheHeadReaderKeepsTheLimitsOfItsLines) {
    struct Past {
        const char* text;
        int line;
        const char* limit;
    };
    // These texts stop after the column count, with no shift type or rows. The head reader needs
    // no more than that, so each error comes from a limit and not from a missing line.
    for (const Past& c : {Past{"N\n13\n1\n2\n", 2, "above 12"}, Past{"N\n1\n21\n2\n", 3, "above 20"},
                          Past{"N\n1\n1\n21\n", 4, "above 20"}}) {
        const Result<LayoutHead> head = readLayoutHead(c.text);
        ASSERT_FALSE(head.ok()) << c.text;
        EXPECT_EQ(head.error().line, c.line) << c.text;
        EXPECT_NE(head.error().message.find(c.limit), std::string::npos) << head.error().message;
    }
    const Result<LayoutHead> edge = readLayoutHead("N\n12\n20\n20\n");
    ASSERT_TRUE(edge.ok()) << edge.error().message;
    EXPECT_EQ(edge.value().layers, 12);
}

TEST(LayoutReader, ReadIntoLeavesTheBoardAsItWasOnFailure) {
    BoardMatrix board = readLayout(test::kExampleLayout).value();
    // The bad cell is on the last line, after all the counts were accepted. A reader that filled
    // the caller's board as it went would have changed it by then.
    const Result<void> read = readLayoutInto("N\n1\n1\n2\n4\n1x\n", board);
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.error().line, 6);
    expectExampleBoard(board);
}

TEST(LayoutReader, ReadIntoKeepsTheBoardsBlockSizes) {
    BoardMatrix board;
    board.xSize = 1.0f;
    board.xSpace = 0.0f;
    ASSERT_TRUE(readLayoutInto(test::kExampleLayout, board).ok());
    // Half of 4 columns of size 1 with no gaps is 2.0; with the default block size it would be
    // 1.3395.
    EXPECT_FLOAT_EQ(board.LevelSizeX, 2.0f);
}

TEST(LayoutChecker, ListsEveryProblemWithItsLine) {
    // Line 6: a bad cell; line 11: a short row; line 13: another bad cell.
    const char* text = "N\n2\n2\n2\n4\n1a\n11\n3\n3\n4\n11\n111\n1b1\n";
    const LayoutCheck check = checkLayout(text);
    ASSERT_EQ(check.errors.size(), 3u);
    EXPECT_EQ(check.errors[0].line, 6);
    EXPECT_EQ(check.errors[1].line, 11);
    EXPECT_EQ(check.errors[2].line, 13);
}

TEST(LayoutChecker, WarnsAboutALargeFirstLayerAndUnknownShifts) {
    const char* text = "W\n2\n1\n10\n4\n1100000000\n1\n2\n7\n11\n";
    const LayoutCheck check = checkLayout(text);
    EXPECT_TRUE(check.ok());
    ASSERT_EQ(check.warnings.size(), 2u);
    EXPECT_EQ(check.warnings[0].line, 3);
    EXPECT_NE(check.warnings[0].message.find("size table"), std::string::npos);
    EXPECT_EQ(check.warnings[1].line, 9);
    EXPECT_NE(check.warnings[1].message.find("shift type 7"), std::string::npos);
}

TEST(LayoutChecker, AGoodLayoutHasNoProblem) {
    const LayoutCheck check = checkLayout(test::kExampleLayout);
    EXPECT_TRUE(check.errors.empty());
    EXPECT_TRUE(check.warnings.empty());
    EXPECT_TRUE(checkLayout(withCrLf(test::kExampleLayout)).warnings.empty());
}

// A lone CR does not end a line, and an empty line is kept. Dropping it would shift the line
// numbers in the errors.
TEST(LayoutReader, SplitsAtLineFeedOnly) {
    const auto lines = splitLines("a\r\nb\rc\n\nd");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "a\r");
    EXPECT_EQ(lines[1], "b\rc");
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], "d");
}

} // namespace
} // namespace levels
