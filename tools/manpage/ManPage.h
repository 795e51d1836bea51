#pragma once

#include "engine/Result.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace manpage {

struct PageInfo {
    int section = 1;
    std::vector<std::string> seeAlso; // "quintaro-levels(1)", ...
};

// Turns a program's --help and --version texts into a short manual page (roff with the
// man macros), so the page says what the program says and the two cannot drift apart.
//
// The help text has this shape, as GNU programs print it:
//   Usage: PROGRAM ARGS...            one or more synopsis lines, the others "  or:  ..."
//   One line saying what it is.       the NAME line (and the start of DESCRIPTION)
//   <blank line>
//   Paragraphs.                       DESCRIPTION
//   Heading:                          a section (OPTIONS, COMMANDS, FILES, EXIT STATUS, ...)
//     --term ARG   what it does       an entry: the term, two or more spaces, its text
//     plain text                      a paragraph of the section
// The version text's first line is "PROGRAM VERSION".
// The program's name: the first word of the version text, when its first line has the
// form "PROGRAM VERSION".
std::optional<std::string> programOf(std::string_view version);

// The version text's error, if any, is about its line 1; every other error names a line of
// the help text.
engine::Result<std::string> fromHelp(std::string_view help, std::string_view version, const PageInfo& info);

} // namespace manpage
