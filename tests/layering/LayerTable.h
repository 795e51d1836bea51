#pragma once

// The layers of the code base, lowest first, and what each may build on. LayerCheck reads
// the source tree against this table; the link lists of the CMake targets say the same.

#include <optional>
#include <string>
#include <vector>

namespace layering {

struct Layer {
    std::string name;
    // Paths under the source root, folders or single files; a path belongs to the layer
    // with the longest matching entry, so a subfolder can be a layer of its own.
    std::vector<std::string> paths;
    // The layers directly below this one that it builds on. A file may include headers of
    // its own layer and of every layer reachable through these.
    std::vector<std::string> uses;
    // Outside libraries its files may include with <...> beyond the standard library, as
    // path prefixes ("glm/"). Without a value, any.
    std::optional<std::vector<std::string>> libraries;
};

const std::vector<Layer>& layerTable();

// Folders whose every subfolder must be a layer of its own (the backends): a file in a
// subfolder without its own row is a fault, not a part of the folder's layer.
const std::vector<std::string>& rowPerSubfolder();

// The layers a file of `layer` may include (itself included). Throws std::logic_error when
// the table names an unknown layer or its uses go round in a circle.
std::vector<std::string> reachableLayers(const std::vector<Layer>& table, const std::string& layer);

} // namespace layering
