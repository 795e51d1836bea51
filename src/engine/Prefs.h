#pragma once

#include "engine/Result.h"

#include <filesystem>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class Log;
class StoredFile;

// Stored key-value preferences: integers and floats by key, kept in one JSON file in the
// data folder and stored at every change as a StoredFile (with its last good copy). A
// corrupt file is logged, kept aside as "<file>.bad" and replaced by its last good copy, or
// read as empty when there is none, so the player's other data is never touched.
class Prefs {
public:
    using Value = std::variant<int, float>;
    using Values = std::map<std::string, Value, std::less<>>;

    Prefs(std::filesystem::path file, Log& log);

    // The file's text: a JSON object of {"int": n} and {"float": x} entries, so the type
    // survives a round trip. An integer outside int, a float that is not a finite float,
    // or any other entry makes the whole text unusable.
    static Result<Values> parse(std::string_view text);
    static std::string format(const Values& values);

    bool hasKey(std::string_view key) const;
    // The stored value, or the default when the key is absent or holds the other type.
    int getInt(std::string_view key, int defaultValue = 0) const;
    float getFloat(std::string_view key, float defaultValue = 0.0f) const;
    void setInt(std::string_view key, int value);
    void setFloat(std::string_view key, float value);
    void deleteKey(std::string_view key);
    void deleteAll();

    nlohmann::json toJson() const;
    const std::filesystem::path& file() const { return file_; }

private:
    void load();
    void save() const;
    StoredFile store() const;

    std::filesystem::path file_;
    Log* log_;
    Values values_;
    bool blocked_ = false; // a bad file stays in place: it is not written over
};

} // namespace engine
