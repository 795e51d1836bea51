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

// Stored key-value preferences: integers and floats by key, kept in one JSON file in the
// data folder and written atomically at every change. A corrupt file is logged, kept aside
// as "<file>.bad" and read as empty, so the player's other data is never touched.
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

    std::filesystem::path file_;
    Log* log_;
    Values values_;
};

} // namespace engine
