// Feeds every file of the folders (or files) named on the command line to the fuzz target
// it is linked with, as libFuzzer would replay them, and fails when any check does.
// Built with any compiler, so every build replays the corpora.

#include "FuzzCheck.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

namespace {

int replay(int argc, char** argv) {
    std::vector<std::filesystem::path> files;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path arg = argv[i];
        if (std::filesystem::is_directory(arg)) {
            for (const auto& entry : std::filesystem::directory_iterator(arg))
                if (entry.is_regular_file()) files.push_back(entry.path());
        } else if (std::filesystem::is_regular_file(arg)) {
            files.push_back(arg);
        } else {
            std::cerr << arg.string() << ": no such file or folder\n";
            return 1;
        }
    }
    if (files.empty()) {
        std::cerr << "no corpus file to replay\n";
        return 1;
    }
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (!in.eof() && in.fail()) {
            std::cerr << file.string() << ": cannot be read\n";
            return 1;
        }
        // An empty vector's data() may be null; the target gets a valid pointer either way.
        static const std::uint8_t none = 0;
        const auto* data = bytes.empty() ? &none : reinterpret_cast<const std::uint8_t*>(bytes.data());
        LLVMFuzzerTestOneInput(data, bytes.size());
    }
    std::cout << "replayed " << files.size() << " inputs\n";
    return 0;
}

} // namespace

// A folder that cannot be listed throws from the file system calls: it ends the replay
// with its message, as a missing file does.
int main(int argc, char** argv) {
    try {
        return replay(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
}
