/*
 * Keeps a typed map in memory and mirrors it to one JSON file. The constructor fills the map once;
 * from then on the getters read memory alone, while a change goes to the map first and then
 * rewrites the whole file through save(). parse() and format() are the two directions of the same
 * text form. When loading ends with blocked_ set, later changes last only as long as this object.
 */
#include "engine/Prefs.h"

#include "engine/FileUtil.h"
#include "engine/Log.h"
#include "engine/StoredFile.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

namespace engine {

Prefs::Prefs(std::filesystem::path file, Log& log) : file_(std::move(file)), log_(&log) { load(); }

bool Prefs::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

int Prefs::getInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    // The types are never converted: a 3 stored by setInt comes back from getFloat as the default,
    // not as 3.0.
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : defaultValue;
}

float Prefs::getFloat(std::string_view key, float defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}

void Prefs::setInt(std::string_view key, int value) {
    // Replaces the type along with the value, so a key that held a float holds an int afterwards.
    values_.insert_or_assign(std::string(key), value);
    save();
}

void Prefs::setFloat(std::string_view key, float value) {
    values_.insert_or_assign(std::string(key), value);
    save();
}

void Prefs::deleteKey(std::string_view key) {
    // Deleting an absent key costs no file write.
    if (auto it = values_.find(key); it != values_.end()) {
        values_.erase(it);
        save();
    }
}

void Prefs::deleteAll() {
    values_.clear();
    save();
}

nlohmann::json Prefs::toJson() const {
    nlohmann::json out = nlohmann::json::object();
    // Bare values without the int or float wrapper, so parse() would refuse this form.
    for (const auto& [key, value] : values_) std::visit([&out, &key = key](auto v) { out[key] = v; }, value);
    return out;
}

void Prefs::load() {
    values_.clear();
    // The check handed to the store: it returns the reason a text is unusable, or nothing when it
    // parses.
    const StoredFile::Loaded loaded = store().load([](const std::string& text) -> std::optional<std::string> {
        if (Result<Values> parsed = parse(text); !parsed) return parsed.error().message;
        return std::nullopt;
    });
    blocked_ = loaded.blocked();
    if (loaded.state == StoredFile::Loaded::State::Missing) return;
    if (loaded.state != StoredFile::Loaded::State::Good)
        log_->error("prefs: " + file_.string() + ": " + loaded.problem + "; " + loaded.moved +
                    (loaded.state == StoredFile::Loaded::State::Restored ? "" : ", starting empty"));
    // Empty text would fail to parse, so the map simply stays cleared.
    if (loaded.text.empty()) return;
    Result<Values> parsed = parse(loaded.text);
    if (parsed) values_ = std::move(parsed).value();
}

Result<Prefs::Values> Prefs::parse(std::string_view text) {
    // With exceptions off, malformed text gives a discarded value instead of throwing.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return Error{"not a JSON object"};
    Values values;
    for (const auto& [key, entry] : doc.items()) {
        const auto bad = [&key = key](const char* why) { return Error{"entry \"" + key + "\" " + why}; };
        // Exactly one member: an entry with both "int" and "float" is refused rather than one
        // being picked.
        if (!entry.is_object() || entry.size() != 1) return bad("is neither {\"int\": n} nor {\"float\": x}");
        if (const auto i = entry.find("int"); i != entry.end()) {
            if (!i->is_number_integer()) return bad("is neither {\"int\": n} nor {\"float\": x}");
            // Read as the widest integer first: a narrowing read would wrap a large value.
            const bool fits = i->is_number_unsigned() ? i->get<std::uint64_t>() <=
                                                            static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                                                      : i->get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                                            i->get<std::int64_t>() <= std::numeric_limits<int>::max();
            // For example, 2147483648 is read as unsigned, is one above the largest 32-bit int and
            // is refused, while -5 takes the signed branch and passes.
            if (!fits) return bad("holds an integer out of range");
            values.insert_or_assign(key, static_cast<int>(i->get<std::int64_t>()));
        } else if (const auto f = entry.find("float"); f != entry.end() && f->is_number()) {
            const double x = f->get<double>();
            // 1e39 is finite as a double but beyond a float's maximum of about 3.4e38, where the
            // cast below would be undefined. A whole number such as 2 is accepted here and stored
            // as 2.0f.
            if (!std::isfinite(x) || std::abs(x) > static_cast<double>(std::numeric_limits<float>::max()))
                return bad("holds a number out of the range of a float");
            values.insert_or_assign(key, static_cast<float>(x));
        } else {
            return bad("is neither {\"int\": n} nor {\"float\": x}");
        }
    }
    return values;
}

std::string Prefs::format(const Values& values) {
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, value] : values) {
        if (const int* i = std::get_if<int>(&value)) doc[key] = {{"int", *i}};
        else doc[key] = {{"float", std::get<float>(value)}};
    }
    return doc.dump(2) + "\n";
}

StoredFile Prefs::store() const { return StoredFile(file_, fileCap::kDataFile); }

void Prefs::save() const {
    // A bad file that could not be moved away is not written over.
    if (blocked_) return;
    // A failed write is only logged: the map keeps the new value, and the next change writes
    // everything again.
    if (auto written = store().save(format(values_)); !written)
        log_->error("prefs: cannot write " + file_.string() + ": " + written.error().message);
}

} // namespace engine
