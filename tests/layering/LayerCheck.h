#pragma once

// Reads a source tree against the layer table: every #include of a C++ file and every
// target_link_libraries of a CMakeLists.txt must stay within the layers its own layer may
// use. The tree is read as text, so a fixture tree in a temporary folder works as well as
// the real one.

#include "LayerTable.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace layering {

struct Violation {
    std::string file; // relative to the root, with '/'
    int line = 0;
    std::string message;

    std::string text() const { return file + ":" + std::to_string(line) + ": " + message; }
};

struct CheckReport {
    std::vector<Violation> violations;
    std::map<std::string, int> filesPerLayer; // C++ files read, by layer name
};

class LayerCheck {
public:
    LayerCheck(std::filesystem::path root, const std::vector<Layer>& table,
               std::vector<std::string> subfolderRows = rowPerSubfolder());

    // The layer a path (relative to the root, '/' separated) belongs to, or null.
    const Layer* layerOf(const std::string& path) const;

    CheckReport run() const;

private:
    void checkSource(const std::string& file, const Layer& layer, CheckReport& report) const;
    void checkCMake(const std::string& file, CheckReport& report) const;
    std::string resolveQuoted(const std::string& file, const std::string& include) const;
    bool allows(const Layer& from, const Layer& to) const;
    std::vector<std::string> filesToRead() const;
    std::string missingRow(const std::string& file) const;

    std::filesystem::path root_;
    const std::vector<Layer>& table_;
    std::vector<std::string> rowPerSubfolder_;
    std::map<std::string, std::vector<std::string>> reachable_;
    std::map<std::string, const Layer*> targets_; // CMake target -> the layer defining it
};

} // namespace layering
