#include "services/Localization.h"

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/ResourceName.h"
#include "engine/Resources.h"

#include <algorithm>
#include <string_view>

namespace Tavren {

namespace {

constexpr const char* kUnknownString = "Unknown string";
constexpr const char* kFallbackLanguage = "English";

// Comments and processing instructions are kept so that the reader can refuse them inside
// the root; white space is kept so that an entry's text is all of its character data.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_declaration | pugi::parse_comments |
                                   pugi::parse_pi | pugi::parse_doctype | pugi::parse_ws_pcdata;

std::string tablePath(const std::string& language) { return "Localization/" + language + ".xml"; }

bool isBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

bool isText(const pugi::xml_node& node) { return node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata; }

// "line N" of a byte offset into the table, for error texts a translator can act on.
std::string lineOf(const std::string& text, std::ptrdiff_t offset) {
    if (offset < 0) return "";
    const auto end = text.begin() + std::min<std::ptrdiff_t>(offset, static_cast<std::ptrdiff_t>(text.size()));
    return "line " + std::to_string(1 + std::count(text.begin(), end, '\n')) + ": ";
}

// All character data under the entry, in document order; nested elements give only their
// text. A walk without recursion: a table nested a million levels deep is no crash.
void appendText(const pugi::xml_node& entry, std::string& out) {
    pugi::xml_node node = entry.first_child();
    while (node) {
        if (isText(node)) out += node.value();
        if (node.type() == pugi::node_element && node.first_child()) {
            node = node.first_child();
            continue;
        }
        while (node != entry && !node.next_sibling()) node = node.parent();
        if (node == entry) break;
        node = node.next_sibling();
    }
}

engine::Result<void> readEntries(const pugi::xml_node& root, const std::string& text,
                                 std::map<std::string, std::string>& table) {
    for (const pugi::xml_node& child : root.children()) {
        // The line is counted only for an error: counting it for every entry would make a
        // large table quadratic to read.
        const auto at = [&] { return lineOf(text, child.offset_debug()); };
        if (isText(child)) {
            if (isBlank(child.value())) continue;
            return engine::Error{at() + "text outside an entry"};
        }
        if (child.type() != pugi::node_element)
            return engine::Error{at() + "only entries may stand inside the root element"};
        const pugi::xml_attribute name = child.attribute("name");
        if (!name) return engine::Error{at() + "entry <" + std::string(child.name()) + "> has no \"name\" attribute"};
        std::string value;
        appendText(child, value);
        if (!table.emplace(name.value(), std::move(value)).second)
            return engine::Error{at() + "key \"" + std::string(name.value()) + "\" given twice"};
    }
    return {};
}

engine::Result<void> readTable(pugi::xml_document& document, const std::string& text,
                               std::map<std::string, std::string>& table) {
    const pugi::xml_parse_result parsed =
        document.load_buffer(text.data(), text.size(), kParseOptions, pugi::encoding_utf8);
    if (!parsed) return engine::Error{lineOf(text, parsed.offset) + parsed.description()};

    pugi::xml_node root;
    for (const pugi::xml_node& node : document.children()) {
        switch (node.type()) {
        case pugi::node_declaration:
        case pugi::node_comment:
            break;
        case pugi::node_element:
            if (root) return engine::Error{lineOf(text, node.offset_debug()) + "more than one root element"};
            root = node;
            break;
        case pugi::node_pcdata:
            if (isBlank(node.value())) break;
            return engine::Error{lineOf(text, node.offset_debug()) + "text outside the root element"};
        default:
            return engine::Error{lineOf(text, node.offset_debug()) +
                                 "only a declaration, comments and the root element may stand at the top"};
        }
    }
    if (!root) return engine::Error{"no root element"};
    return readEntries(root, text, table);
}

} // namespace

void Localization::Use(const engine::Resources& resources, engine::Log& log, std::string systemLanguage) {
    Assets = &resources;
    GameLog = &log;
    // Tables that failed for other resources may read well from these.
    FailedLanguages.clear();
    ChangeLanguage(std::move(systemLanguage));
}

void Localization::ChangeLanguage(std::string systemLanguage) {
    CurrentLanguage.clear();
    LoadedLanguage.reset();
    LanguageLoaded = false;
    newbyLanguage.clear();
    // The language becomes part of a path: a name that could leave "Localization/" is
    // refused here, once, and reads as a language without a table of its own.
    if (auto checked = engine::checkResourceName(systemLanguage); !checked) {
        if (GameLog)
            GameLog->error("string table: the language name " + checked.error().message + "; the " + kFallbackLanguage +
                           " table is used");
        systemLanguage = "Unknown";
    }
    SystemLanguage = std::move(systemLanguage);
}

void Localization::StopUsing(const engine::Resources& resources) {
    if (Assets != &resources) return; // another runtime's have taken their place
    Assets = nullptr;
    GameLog = nullptr;
    SystemLanguage.clear();
}

std::string Localization::TableLanguage(const std::string& language) {
    return language == "Chinese" ? "ChineseSimplified" : language;
}

std::string Localization::DetectLanguage() {
    // Anything the engine cannot name reads as "Unknown", which has no table of its own.
    return engine::Application::isLanguageName(SystemLanguage) ? SystemLanguage : "Unknown";
}

engine::Result<void> Localization::LoadLanguage() {
    LoadedLanguage.reset();
    CurrentLanguage.clear();
    newbyLanguage.clear();
    if (!Assets) return engine::Error{"no resources to read the string table from"};

    std::string path = tablePath(TableLanguage(DetectLanguage()));
    std::optional<std::string> text = Assets->loadText(path);
    if (!text) {
        // No table for the language is normal; a folder in its place is damage.
        if (const auto folder = Assets->folderAt(path, ".txt"); folder && GameLog)
            GameLog->error(folder->string() + " is a folder, not a string table; the game speaks " + kFallbackLanguage);
        path = tablePath(kFallbackLanguage);
        text = Assets->loadText(path);
    }
    if (!text) return engine::Error{"no string table at " + path};
    newbyLanguage = std::move(*text);

    if (auto read = readTable(LoadedLanguage, newbyLanguage, CurrentLanguage); !read) {
        // A half-read table must not answer lookups.
        CurrentLanguage.clear();
        LoadedLanguage.reset();
        const std::string fallback = tablePath(kFallbackLanguage);
        if (path == fallback) return engine::Error{path + ": " + read.error().message};
        // A damaged translation: the game speaks English rather than "Unknown string".
        if (GameLog)
            GameLog->error("string table " + path + " cannot be read (" + read.error().message + "); the game speaks " +
                           kFallbackLanguage);
        std::optional<std::string> english = Assets->loadText(fallback);
        if (!english) return engine::Error{"no string table at " + fallback};
        newbyLanguage = std::move(*english);
        if (auto again = readTable(LoadedLanguage, newbyLanguage, CurrentLanguage); !again) {
            CurrentLanguage.clear();
            LoadedLanguage.reset();
            return engine::Error{fallback + ": " + again.error().message};
        }
    }
    return {};
}

engine::Result<std::map<std::string, std::string>> Localization::ParseTable(const std::string& text) {
    pugi::xml_document document;
    std::map<std::string, std::string> table;
    if (auto read = readTable(document, text, table); !read) return read.error();
    return table;
}

std::string Localization::GetString(const std::string& SearchString) {
    if (!LanguageLoaded) {
        // Nothing to read from yet: no table, and nothing to report.
        if (!Assets) return kUnknownString;
        // A table that failed once fails again until the game is restarted: reading and
        // logging it at every lookup would only repeat the same line.
        const std::string language = DetectLanguage();
        if (FailedLanguages.contains(language)) return kUnknownString;
        if (auto loaded = LoadLanguage(); !loaded) {
            FailedLanguages.insert(language);
            if (GameLog) GameLog->error("string table not loaded: " + loaded.error().message);
            return kUnknownString;
        }
        LanguageLoaded = true;
    }
    const auto it = CurrentLanguage.find(SearchString);
    return it == CurrentLanguage.end() ? kUnknownString : it->second;
}

void Localization::resetForTests() {
    CurrentLanguage.clear();
    LoadedLanguage.reset();
    LanguageLoaded = false;
    newbyLanguage.clear();
    FailedLanguages.clear();
    Assets = nullptr;
    GameLog = nullptr;
    SystemLanguage.clear();
}

} // namespace Tavren
