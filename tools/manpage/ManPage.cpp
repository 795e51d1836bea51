#include "ManPage.h"

#include <cctype>
#include <sstream>

namespace manpage {

namespace {

std::vector<std::string> splitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in{std::string(text)};
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

std::string trim(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

std::size_t indentOf(std::string_view line) {
    const auto first = line.find_first_not_of(' ');
    return first == std::string_view::npos ? line.size() : first;
}

std::string upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Plain text for roff: backslashes escaped, and every dash of an option ("--data-dir") kept
// a minus sign so it can be copied.
std::string escape(std::string_view text) {
    std::string out;
    bool optionWord = false; // the word being written started with a dash
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool wordStart = i == 0 || std::string_view(" [(|").find(text[i - 1]) != std::string_view::npos;
        if (wordStart) optionWord = c == '-';
        if (c == '\\') out += "\\e";
        else if (c == '-' && optionWord) out += "\\-";
        else out += c;
    }
    return out;
}

// A line of text that roff must not read as a request: a leading dot or quote is shielded.
std::string textLine(std::string_view text) {
    std::string out = escape(text);
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
    return out;
}

// A placeholder such as DIR, N or WxH: capitals, with at most a lower-case x between them.
bool isPlaceholder(std::string_view word) {
    bool capital = false;
    for (char c : word) {
        if (std::isupper(static_cast<unsigned char>(c))) capital = true;
        else if (c != 'x' && c != '_') return false;
    }
    return capital;
}

// A synopsis or an entry's term: options and command words bold, placeholders italic,
// brackets, bars and dots as they are.
std::string formatTerm(std::string_view term) {
    std::string out;
    std::size_t i = 0;
    while (i < term.size()) {
        const std::size_t start = i;
        if (std::string_view(" []|.,=").find(term[i]) != std::string_view::npos) {
            while (i < term.size() && std::string_view(" []|.,=").find(term[i]) != std::string_view::npos) ++i;
            out += escape(term.substr(start, i - start));
            continue;
        }
        while (i < term.size() && std::string_view(" []|.,=").find(term[i]) == std::string_view::npos) ++i;
        const std::string_view word = term.substr(start, i - start);
        out += (isPlaceholder(word) ? "\\fI" : "\\fB") + escape(word) + "\\fR";
    }
    if (!out.empty() && out[0] == '.') out.insert(0, "\\&");
    return out;
}

// The term of an entry line ("  --assets DIR   text"): up to the first run of two spaces.
bool splitEntry(std::string_view line, std::string& term, std::string& text) {
    const std::string body = trim(line);
    const auto gap = body.find("  ");
    if (gap == std::string::npos) return false;
    term = body.substr(0, gap);
    text = trim(std::string_view(body).substr(gap));
    return true;
}

} // namespace

std::optional<std::string> programOf(std::string_view version) {
    const std::string first(version.substr(0, version.find('\n')));
    const auto space = first.find(' ');
    if (space == 0 || space == std::string::npos || trim(first.substr(space)).empty()) return std::nullopt;
    return first.substr(0, space);
}

engine::Result<std::string> fromHelp(std::string_view help, std::string_view version, const PageInfo& info) {
    const std::vector<std::string> lines = splitLines(help);
    const auto name = programOf(version);
    if (!name) return engine::Error{"the version text should start with \"PROGRAM VERSION\"", 1};
    const std::string& program = *name;
    const std::string versionLine(version.substr(0, version.find('\n')));

    std::size_t i = 0;
    std::vector<std::string> synopsis;
    if (lines.empty() || !startsWith(lines[0], "Usage: "))
        return engine::Error{"the help text should start with \"Usage: \"", 1};
    synopsis.push_back(lines[i++].substr(7));
    while (i < lines.size() && startsWith(lines[i], "  or:  ")) synopsis.push_back(lines[i++].substr(7));
    if (i >= lines.size() || trim(lines[i]).empty() || indentOf(lines[i]) != 0)
        return engine::Error{"the line after the synopsis should say what the program is", static_cast<int>(i + 1)};
    std::string summary = trim(lines[i++]);
    if (!summary.empty() && summary.back() == '.') summary.pop_back();
    // "A 3D game: ..." reads as "quintaro - a 3D game: ..." on the NAME line; a leading
    // acronym ("GNU") keeps its capitals.
    std::string nameLine = summary;
    if (nameLine.size() < 2 || !std::isupper(static_cast<unsigned char>(nameLine[1])))
        nameLine[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(nameLine[0])));

    std::ostringstream out;
    const char* manual = info.section == 6 ? "Games" : info.section == 8 ? "System Administration" : "User Commands";
    out << ".TH " << upper(program) << ' ' << info.section << " \"\" \"" << escape(versionLine) << "\" \"" << manual
        << "\"\n";
    out << ".SH NAME\n" << escape(program) << " \\- " << escape(nameLine) << "\n";
    out << ".SH SYNOPSIS\n";
    for (std::size_t s = 0; s < synopsis.size(); ++s) out << (s ? ".br\n" : "") << formatTerm(synopsis[s]) << "\n";
    out << ".SH DESCRIPTION\n" << textLine(summary) << ".\n";

    bool paragraphOpen = false; // a paragraph's text has started and goes on on the next line
    bool inEntry = false;       // continuation lines belong to the last entry
    for (; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (trim(line).empty()) {
            paragraphOpen = false;
            inEntry = false;
            continue;
        }
        const std::size_t indent = indentOf(line);
        if (indent == 0 && line.back() == ':') {
            const std::string heading = upper(line.substr(0, line.size() - 1));
            out << ".SH " << (heading.find(' ') == std::string::npos ? heading : '"' + heading + '"') << "\n";
            paragraphOpen = false;
            inEntry = false;
            continue;
        }
        std::string term;
        std::string text;
        if (indent == 2 && splitEntry(line, term, text)) {
            out << ".TP\n" << formatTerm(term) << "\n" << textLine(text) << "\n";
            inEntry = true;
            paragraphOpen = false;
            continue;
        }
        if (inEntry && indent > 2) {
            out << textLine(trim(line)) << "\n";
            continue;
        }
        if (!paragraphOpen) out << ".PP\n";
        out << textLine(trim(line)) << "\n";
        paragraphOpen = true;
        inEntry = false;
    }
    if (!info.seeAlso.empty()) {
        out << ".SH \"SEE ALSO\"\n";
        for (std::size_t s = 0; s < info.seeAlso.size(); ++s) {
            const std::string& ref = info.seeAlso[s];
            const auto paren = ref.find('(');
            const std::string number = paren == std::string::npos ? "" : ref.substr(paren);
            out << ".BR " << escape(ref.substr(0, paren)) << ' ' << number << (s + 1 < info.seeAlso.size() ? "," : "")
                << "\n";
        }
    }
    return out.str();
}

} // namespace manpage
