/*
 * Checks the conversion of a program's help and version texts into a roff manual page. fromHelp
 * returns either the page or an error with a line and a message, so the tests look at the result's
 * truth value before they read one or the other. Pages are searched for expected fragments rather
 * than compared whole, so the order of the sections is not checked.
 */
#include "ManPage.h"

#include <gtest/gtest.h>

namespace {

using manpage::fromHelp;
using manpage::PageInfo;

// Has the shapes the converter must recognise: a second synopsis line, a summary right after the
// synopsis, a paragraph over two lines, an option whose description continues on an indented line,
// and a section with its own heading.
constexpr const char* kHelp = "Usage: tool check FILE...\n"
                              "  or:  tool [OPTION]... DIR\n"
                              "A small tool: it checks files.\n"
                              "\n"
                              "It reads double-sided layouts\n"
                              "and says so.\n"
                              "\n"
                              "Options:\n"
                              "  --data-dir DIR    keep data in DIR\n"
                              "                    (made when missing)\n"
                              "  -h, --help        show this help\n"
                              "\n"
                              "Exit status:\n"
                              "  0 when good, 1 when not.\n";

bool has(const std::string& page, const std::string& text) { return page.find(text) != std::string::npos; }

// Section 6 gives the heading "Games", and the newline after the version must not reach the title
// line. In the NAME line the summary loses its capital and its full stop.
TEST(ManPage, LaysOutTheHelpAsAManualPage) {
    const auto page = fromHelp(kHelp, "tool 2.5\n", PageInfo{6, {"other(1)", "more(6)"}});
    ASSERT_TRUE(page) << page.error().message;
    const std::string& p = page.value();
    for (const char* expected : {
             ".TH TOOL 6 \"\" \"tool 2.5\" \"Games\"\n",
             ".SH NAME\ntool \\- a small tool: it checks files\n",
             // One expected line, split for width.
             // NOLINTNEXTLINE(bugprone-suspicious-missing-comma)
             ".SH SYNOPSIS\n\\fBtool\\fR \\fBcheck\\fR \\fIFILE\\fR...\n.br\n\\fBtool\\fR [\\fIOPTION\\fR]... "
             "\\fIDIR\\fR\n",
             ".SH DESCRIPTION\nA small tool: it checks files.\n.PP\nIt reads double-sided layouts\nand says so.\n",
             ".SH OPTIONS\n.TP\n\\fB\\-\\-data\\-dir\\fR \\fIDIR\\fR\nkeep data in DIR\n(made when missing)\n",
             ".TP\n\\fB\\-h\\fR, \\fB\\-\\-help\\fR\nshow this help\n",
             ".SH \"EXIT STATUS\"\n.PP\n0 when good, 1 when not.\n",
             ".SH \"SEE ALSO\"\n.BR other (1),\n.BR more (6)\n",
         })
        EXPECT_TRUE(has(p, expected)) << "missing:\n" << expected << "\nin:\n" << p;
}

// roff takes a dot or an apostrophe at the start of a line as a request, so \& goes before it, and
// a backslash must be written as \e. Hyphens in options become \-, while the one in "double-sided"
// stays plain.
TEST(ManPage, KeepsTextFromBeingReadAsRoff) {
    struct Case {
        const char* line;     // a paragraph line of the help
        const char* expected; // as it must stand in the page
    } cases[] = {
        {".hidden starts with a dot", "\\&.hidden starts with a dot\n"},
        {"'quoted' start", "\\&'quoted' start\n"},
        {"a back\\slash", "a back\\eslash\n"},
        {"use --data-dir or -h", "use \\-\\-data\\-dir or \\-h\n"},
        {"a double-sided board", "a double-sided board\n"},
    };
    for (const Case& c : cases) {
        // The blank line after the summary makes the text under test a paragraph of its own, so it
        // must follow .PP directly, at the start of a line.
        const std::string help = std::string("Usage: tool\nA tool.\n\n") + c.line + "\n";
        const auto page = fromHelp(help, "tool 1\n", PageInfo{});
        ASSERT_TRUE(page) << c.line;
        EXPECT_TRUE(has(page.value(), std::string(".PP\n") + c.expected)) << c.line << "\n" << page.value();
    }
}

// Only an ordinary capital is lowered: "A small tool" becomes "a small tool", but "GNU-like" must
// not become "gNU-like". The default PageInfo gives section 1, "User Commands".
TEST(ManPage, NameLineKeepsALeadingAcronym) {
    const auto page = fromHelp("Usage: tool\nGNU-like tool for layouts.\n", "tool 1\n", PageInfo{});
    ASSERT_TRUE(page);
    EXPECT_TRUE(has(page.value(), "tool \\- GNU-like tool for layouts\n")) << page.value();
    EXPECT_TRUE(has(page.value(), ".TH TOOL 1 \"\" \"tool 1\" \"User Commands\"\n")) << page.value();
}

TEST(ManPage, RefusesTextsOfAnotherShape) {
    struct Case {
        const char* help;
        const char* version;
        int line;
        const char* message;
    } cases[] = {
        {"usage: tool\nA tool.\n", "tool 1\n", 1, "the help text should start with \"Usage: \""},
        {"Usage: tool\n\nA tool.\n", "tool 1\n", 2, "the line after the synopsis should say what the program is"},
        {"Usage: tool\n  indented\n", "tool 1\n", 2, "the line after the synopsis should say what the program is"},
        {"Usage: tool\n", "tool 1\n", 2, "the line after the synopsis should say what the program is"},
        {"Usage: tool\nA tool.\n", "tool\n", 1, "the version text should start with \"PROGRAM VERSION\""},
        {"Usage: tool\nA tool.\n", "", 1, "the version text should start with \"PROGRAM VERSION\""},
    };
    for (const Case& c : cases) {
        const auto page = fromHelp(c.help, c.version, PageInfo{});
        ASSERT_FALSE(page) << c.help;
        EXPECT_EQ(page.error().line, c.line) << c.help;
        EXPECT_EQ(page.error().message, c.message) << c.help;
    }
}

} // namespace
