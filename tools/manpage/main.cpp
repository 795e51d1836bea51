// quintaro-manpage: writes a program's manual page from its --help and --version texts.
//
//   quintaro-manpage --section N HELP_FILE VERSION_FILE [--see-also NAME(N)]... [-o FILE]

#include "ManPage.h"

#include <fstream>
#include <iostream>
#include <sstream>

namespace {

// An empty file gives an empty string, not nullopt: inserting its buffer sets failbit on text,
// which str() ignores.
std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Bad arguments exit with 2; unreadable, malformed or unwritable files exit with 1.
int usage() {
    std::cerr << "Usage: quintaro-manpage --section N HELP_FILE VERSION_FILE [--see-also NAME(N)]... [-o FILE]\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    manpage::PageInfo info;
    std::vector<std::string> files;
    std::string outFile;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Tested before any option is handled, so each ++i below stays inside argv.
        if ((a == "--section" || a == "--see-also" || a == "-o") && i + 1 >= argc) return usage();
        if (a == "--section") {
            const std::string n = argv[++i];
            // One digit only: "6" gives '6' - '0' = 6, while "10" and "0" end in the usage
            // message.
            if (n.size() != 1 || n[0] < '1' || n[0] > '9') return usage();
            info.section = n[0] - '0';
        } else if (a == "--see-also") info.seeAlso.push_back(argv[++i]);
        else if (a == "-o") outFile = argv[++i];
        else if (!a.empty() && a[0] == '-') return usage();
        else files.push_back(a);
    }
    if (files.size() != 2) return usage();
    const auto help = readFile(files[0]);
    const auto version = readFile(files[1]);
    // Both optionals must hold a value before they are dereferenced below.
    for (std::size_t f = 0; f < 2; ++f)
        if (!(f == 0 ? help : version)) {
            std::cerr << files[f] << ": cannot read the file\n";
            return 1;
        }
    // fromHelp makes this test too, but its errors are printed below with the help file's name, so
    // a bad version text has to be caught here to be reported against files[1].
    if (!manpage::programOf(*version)) {
        std::cerr << files[1] << ":1: the version text should start with \"PROGRAM VERSION\"\n";
        return 1;
    }
    const auto page = manpage::fromHelp(*help, *version, info);
    if (!page) {
        std::cerr << page.error().at(files[0]) << '\n';
        return 1;
    }
    if (outFile.empty()) {
        std::cout << page.value();
        return 0;
    }
    // Opened only once the page exists, so a failed conversion leaves an earlier output file as it
    // was.
    std::ofstream out(outFile, std::ios::binary);
    out << page.value();
    // Flushing brings out errors of buffered writes; a failed open also ends here, since the
    // stream stays failed.
    if (!out.flush()) {
        std::cerr << outFile << ": cannot write the file\n";
        return 1;
    }
    return 0;
}
