#include "services/Localization.h"

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"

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

// All character data under the entry, in document order; nested elements give only their text.
void appendText(const pugi::xml_node& node, std::string& out) {
    for (const pugi::xml_node& child : node.children()) {
        if (isText(child)) out += child.value();
        else if (child.type() == pugi::node_element) appendText(child, out);
    }
}

std::optional<std::string> readEntries(const pugi::xml_node& root, const std::string& text,
                                       std::map<std::string, std::string>& table) {
    for (const pugi::xml_node& child : root.children()) {
        const std::string at = lineOf(text, child.offset_debug());
        if (isText(child)) {
            if (isBlank(child.value())) continue;
            return at + "text outside an entry";
        }
        if (child.type() != pugi::node_element) return at + "only entries may stand inside the root element";
        const pugi::xml_attribute name = child.attribute("name");
        if (!name) return at + "entry <" + std::string(child.name()) + "> has no \"name\" attribute";
        std::string value;
        appendText(child, value);
        if (!table.emplace(name.value(), std::move(value)).second)
            return at + "key \"" + std::string(name.value()) + "\" given twice";
    }
    return std::nullopt;
}

std::optional<std::string> readTable(pugi::xml_document& document, const std::string& text,
                                     std::map<std::string, std::string>& table) {
    const pugi::xml_parse_result parsed =
        document.load_buffer(text.data(), text.size(), kParseOptions, pugi::encoding_utf8);
    if (!parsed) return lineOf(text, parsed.offset) + parsed.description();

    pugi::xml_node root;
    for (const pugi::xml_node& node : document.children()) {
        switch (node.type()) {
        case pugi::node_declaration:
        case pugi::node_comment:
            break;
        case pugi::node_element:
            if (root) return lineOf(text, node.offset_debug()) + "more than one root element";
            root = node;
            break;
        case pugi::node_pcdata:
            if (isBlank(node.value())) break;
            return lineOf(text, node.offset_debug()) + "text outside the root element";
        default:
            return lineOf(text, node.offset_debug()) +
                   "only a declaration, comments and the root element may stand at the top";
        }
    }
    if (!root) return std::string("no root element");
    return readEntries(root, text, table);
}

} // namespace

std::string Localization::DetectLanguage() {
    if (!engine::Runtime::exists()) return "Unknown";
    const std::string& language = engine::Runtime::current().app().systemLanguage();
    // Anything the engine cannot name reads as "Unknown", which has no table of its own.
    return engine::Application::isLanguageName(language) ? language : "Unknown";
}

std::optional<std::string> Localization::LoadLanguage() {
    LoadedLanguage.reset();
    CurrentLanguage.clear();
    newbyLanguage.clear();
    if (!engine::Runtime::exists()) return std::string("no runtime to read the string table from");

    const engine::Resources& resources = engine::Runtime::current().resources();
    std::string path = tablePath(DetectLanguage());
    std::optional<std::string> text = resources.loadText(path);
    if (!text) {
        path = tablePath(kFallbackLanguage);
        text = resources.loadText(path);
    }
    if (!text) return "no string table at " + path;
    newbyLanguage = std::move(*text);

    if (auto error = readTable(LoadedLanguage, newbyLanguage, CurrentLanguage)) {
        // A half-read table must not answer lookups.
        CurrentLanguage.clear();
        LoadedLanguage.reset();
        return path + ": " + *error;
    }
    return std::nullopt;
}

std::string Localization::GetString(const std::string& SearchString) {
    if (!LanguageLoaded) {
        if (auto error = LoadLanguage()) {
            if (engine::Runtime::exists()) engine::Runtime::current().log().error("string table not loaded: " + *error);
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
}

} // namespace Tavren
