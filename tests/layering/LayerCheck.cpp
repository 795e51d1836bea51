/*
 * Checks a source tree's includes and CMake links against the layer table by matching text,
 * without compiling or evaluating conditions. The constructor works out what each layer can reach
 * and which layer defines each CMake target; run() then walks the sorted file list and hands files
 * to the CMake check or the include check. Both turn a name into a layer and ask allows() whether
 * the layer using it may do so. Findings collect in a CheckReport, so one fault does not stop the
 * walk. Paths are kept relative to the root with '/', the form the table uses.
 */
#include "LayerCheck.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>

namespace layering {

namespace fs = std::filesystem;

namespace {

// An extension not listed here keeps a file out of the whole check. The comparison is
// case-sensitive.
bool isCppFile(const fs::path& p) {
    const std::string ext = p.extension().string();
    return ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".cc" || ext == ".inl";
}

bool isCMakeFile(const fs::path& p) { return p.filename() == "CMakeLists.txt" || p.extension() == ".cmake"; }

bool startsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

// Read as binary so that offsets match the bytes of the file. A file that can't be opened gives
// empty text.
std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

int lineAt(const std::string& text, std::size_t offset) {
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

// CMake text with its comments blanked out, keeping every line where it was.
std::string withoutCMakeComments(const std::string& text) {
    // Characters are overwritten, not removed, so an offset found in the result is also valid for
    // lineAt.
    std::string out = text;
    bool quoted = false;
    bool comment = false;
    for (char& c : out) {
        if (c == '\n') {
            comment = false;
            // Quote state ends with the line, so an odd quote can't change how later lines are
            // read.
            quoted = false;
            continue;
        }
        if (comment) {
            c = ' ';
        } else if (c == '"') {
            // Tracked so that a '#' inside a quoted argument is not taken for a comment.
            quoted = !quoted;
        } else if (c == '#' && !quoted) {
            comment = true;
            c = ' ';
        }
    }
    return out;
}

// A standard library header: <vector>, <cstdint>; no folder and no extension.
bool isStandardHeader(const std::string& include) { return include.find_first_of("./") == std::string::npos; }

std::string join(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

} // namespace

// The table is held by reference and targets_ points into it, so it must outlive this object and
// keep its rows in place.
LayerCheck::LayerCheck(fs::path root, const std::vector<Layer>& table, std::vector<std::string> subfolderRows)
    : root_(std::move(root)), table_(table), rowPerSubfolder_(std::move(subfolderRows)) {
    // Done before any file is read: a table with an unknown layer or a circle throws
    // std::logic_error here.
    for (const Layer& layer : table_) reachable_[layer.name] = reachableLayers(table_, layer.name);
    static const std::regex definition(R"(add_(library|executable)\s*\(\s*([A-Za-z0-9_.+-]+))");
    // Targets of all files are collected before run() checks a link, so a link may name a target
    // whose CMakeLists.txt sorts later.
    for (const std::string& file : filesToRead()) {
        if (!isCMakeFile(file)) continue;
        const Layer* layer = layerOf(fs::path(file).parent_path().generic_string());
        // The top-level CMakeLists.txt has an empty parent path, which matches no layer, so
        // targets defined there stay unknown.
        if (!layer) continue;
        const std::string text = withoutCMakeComments(readText(root_ / file));
        for (std::sregex_iterator it(text.begin(), text.end(), definition), end; it != end; ++it)
            targets_[(*it)[2].str()] = layer;
    }
}

const Layer* LayerCheck::layerOf(const std::string& path) const {
    // The longest match wins: "src/engine/backend/sdl/Renderer.cpp" matches "src/engine" (10
    // characters) and "src/engine/backend/sdl" (22), and the second is kept. Adding "/" stops
    // "src/engine" from claiming "src/engineering". On equal lengths the earlier row stays.
    const Layer* best = nullptr;
    std::size_t bestLength = 0;
    for (const Layer& layer : table_)
        for (const std::string& p : layer.paths)
            if ((path == p || startsWith(path, p + "/")) && p.size() > bestLength) {
                best = &layer;
                bestLength = p.size();
            }
    return best;
}

bool LayerCheck::allows(const Layer& from, const Layer& to) const {
    // The list includes the layer itself, so use within a layer passes. `from` must be a row of
    // table_, or at() throws.
    const std::vector<std::string>& reach = reachable_.at(from.name);
    return std::find(reach.begin(), reach.end(), to.name) != reach.end();
}

std::vector<std::string> LayerCheck::filesToRead() const {
    // All of the code's folders (a file there outside every layer is itself a fault), the
    // layers that live elsewhere, and the top-level CMakeLists.txt.
    std::vector<std::string> roots = {"src", "tools", "bench", "tests"};
    for (const Layer& layer : table_)
        for (const std::string& p : layer.paths)
            if (!startsWith(p, "src/") && fs::is_directory(root_ / p)) roots.push_back(p);
    std::vector<std::string> files;
    if (fs::exists(root_ / "CMakeLists.txt")) files.push_back("CMakeLists.txt");
    for (const std::string& r : roots) {
        // A fixture tree may lack some of these folders, and the directory iterator would throw on
        // a missing one.
        if (!fs::is_directory(root_ / r)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root_ / r))
            if (entry.is_regular_file() && (isCppFile(entry.path()) || isCMakeFile(entry.path())))
                files.push_back(fs::relative(entry.path(), root_).generic_string());
    }
    // A folder such as tools/levels is walked under "tools" and again as a layer's own root.
    // Sorting brings the duplicates together for unique, and gives reports an order that does not
    // depend on the file system.
    std::sort(files.begin(), files.end());
    files.erase(std::unique(files.begin(), files.end()), files.end());
    return files;
}

std::string LayerCheck::resolveQuoted(const std::string& file, const std::string& include) const {
    // Beside the including file first (as the compiler looks), then from src/, the include
    // folder every target shares.
    const fs::path beside = (fs::path(file).parent_path() / include).lexically_normal();
    // A dotted include is resolved beside the file even if nothing exists there:
    // "../services/CurrentState.h" in src/board/showLevel.cpp becomes
    // "src/services/CurrentState.h".
    if (startsWith(include, ".") || fs::exists(root_ / beside)) {
        const std::string path = beside.generic_string();
        // A path that still starts with ".." has left the root; the empty result tells checkSource
        // there is no layer to compare.
        return startsWith(path, "..") ? std::string() : path;
    }
    // Existence is not tested, so an include of a header that isn't there is still judged by its
    // folder.
    return (fs::path("src") / include).lexically_normal().generic_string();
}

void LayerCheck::checkSource(const std::string& file, const Layer& layer, CheckReport& report) const {
    // Group 1 is the opening quote or bracket, group 2 the name. Spaces around the '#' are
    // accepted.
    static const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::ifstream in(root_ / file);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::smatch m;
        if (!std::regex_search(line, m, include)) continue;
        const std::string name = m[2].str();
        std::string target;
        if (m[1].str() == "\"") {
            target = resolveQuoted(file, name);
        } else if (fs::exists(root_ / "src" / name)) {
            // A header of ours in angle brackets is judged by its layer, just like a quoted one.
            target = "src/" + name;
        } else {
            // No list means any library is fine; an empty list leaves just the standard library.
            if (!layer.libraries || isStandardHeader(name)) continue;
            const auto& allowed = *layer.libraries;
            if (std::any_of(allowed.begin(), allowed.end(), [&](const std::string& p) { return startsWith(name, p); }))
                continue;
            report.violations.push_back({file, number,
                                         layer.name + " may include only the standard library" +
                                             (allowed.empty() ? "" : " and " + join(allowed)) + ", not <" + name +
                                             ">"});
            // An outside header has no layer, so the comparison below does not apply.
            continue;
        }
        const Layer* to = target.empty() ? nullptr : layerOf(target);
        // A target in no layer is not reported at the include; if run() reads that file, it
        // reports it there.
        if (!to || allows(layer, *to)) continue;
        report.violations.push_back({file, number,
                                     layer.name + " may not include \"" + name + "\" (" + to->name +
                                         "); it builds on " + join(reachable_.at(layer.name))});
    }
}

void LayerCheck::checkCMake(const std::string& file, CheckReport& report) const {
    // A guard on one of our own targets; an imported library's (PkgConfig::SDL2) is a fact of
    // the machine, not a layer.
    static const std::regex guard(R"(\bif\s*\(\s*(NOT\s+)?TARGET\s+(?![A-Za-z0-9_.+-]*::))");
    // Matched on the whole text because a call may span lines; the argument group runs across
    // newlines to the first ')'.
    static const std::regex link(R"(target_link_libraries\s*\(([^)]*)\))");
    static const std::regex word(R"([^\s]+)");
    const std::string text = withoutCMakeComments(readText(root_ / file));
    for (std::sregex_iterator it(text.begin(), text.end(), guard), end; it != end; ++it)
        report.violations.push_back({file, lineAt(text, static_cast<std::size_t>(it->position())),
                                     "a link or target behind if(TARGET ...) hides a missing layer; "
                                     "link what the layer uses, unconditionally"});
    for (std::sregex_iterator it(text.begin(), text.end(), link), end; it != end; ++it) {
        // Word positions below count from the start of the arguments, so this offset is needed to
        // get back to a line of the file.
        const std::size_t argsAt = static_cast<std::size_t>(it->position(1));
        const std::string args = (*it)[1].str();
        const Layer* from = nullptr;
        std::string fromName;
        for (std::sregex_iterator w(args.begin(), args.end(), word), wend; w != wend; ++w) {
            const std::string name = w->str();
            // The first word is the target being linked. Once past this block `from` is set, since
            // an unknown target ends the loop.
            if (fromName.empty()) {
                fromName = name;
                const auto found = targets_.find(name);
                if (found == targets_.end()) break; // not a target of a layer
                from = found->second;
                continue;
            }
            const auto found = targets_.find(name);
            // Words such as PUBLIC and outside libraries such as glm::glm are not in targets_ and
            // drop out here.
            if (found == targets_.end() || allows(*from, *found->second)) continue;
            std::string message = fromName;
            message.append(" (").append(from->name).append(") may not link ").append(name);
            message.append(" (").append(found->second->name).append("); it builds on ");
            message.append(join(reachable_.at(from->name)));
            report.violations.push_back(
                {file, lineAt(text, argsAt + static_cast<std::size_t>(w->position())), std::move(message)});
        }
    }
}

// The subfolder a file sits in when that subfolder should be a row of its own and is none;
// empty otherwise.
std::string LayerCheck::missingRow(const std::string& file) const {
    for (const std::string& parent : rowPerSubfolder_) {
        if (!startsWith(file, parent + "/")) continue;
        // The search starts behind the parent's own slash. With parent "src/engine/backend" and
        // file "src/engine/backend/android/AndroidPlatform.cpp" it starts at 19 and finds the
        // slash at 26, giving "src/engine/backend/android".
        const std::size_t slash = file.find('/', parent.size() + 1);
        if (slash == std::string::npos) continue; // directly in the parent folder
        std::string folder = file.substr(0, slash);
        const bool hasRow = std::any_of(table_.begin(), table_.end(), [&](const Layer& layer) {
            // A row for something deeper inside the folder counts too.
            return std::any_of(layer.paths.begin(), layer.paths.end(),
                               [&](const std::string& p) { return p == folder || startsWith(p, folder + "/"); });
        });
        if (!hasRow) return folder;
    }
    return {};
}

CheckReport LayerCheck::run() const {
    CheckReport report;
    for (const std::string& file : filesToRead()) {
        // Comes before layerOf, which would give such a file to the parent folder's layer and hide
        // the missing row.
        if (const std::string folder = missingRow(file); !folder.empty()) {
            report.violations.push_back({file, 1,
                                         folder + " has no row of its own: add it to the layer table "
                                                  "(tests/layering/LayerTable.cpp) with the layers it builds on"});
            continue;
        }
        // CMake files need no layer of their own and are not counted in filesPerLayer.
        if (isCMakeFile(file)) {
            checkCMake(file, report);
            continue;
        }
        const Layer* layer = layerOf(file);
        if (!layer) {
            report.violations.push_back(
                {file, 1, "belongs to no layer: add its folder to the layer table (tests/layering/LayerTable.cpp)"});
            continue;
        }
        // Counted even when the file has no includes, so the number shows what was read, not what
        // was found.
        ++report.filesPerLayer[layer->name];
        checkSource(file, *layer, report);
    }
    return report;
}

} // namespace layering
