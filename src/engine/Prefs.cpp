#include "engine/Prefs.h"

#include "engine/FileUtil.h"
#include "engine/Log.h"

#include <nlohmann/json.hpp>

namespace engine {

Prefs::Prefs(std::filesystem::path file, Log& log) : file_(std::move(file)), log_(&log) { load(); }

bool Prefs::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

int Prefs::getInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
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
    values_.insert_or_assign(std::string(key), value);
    save();
}

void Prefs::setFloat(std::string_view key, float value) {
    values_.insert_or_assign(std::string(key), value);
    save();
}

void Prefs::deleteKey(std::string_view key) {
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
    for (const auto& [key, value] : values_) std::visit([&out, &key = key](auto v) { out[key] = v; }, value);
    return out;
}

void Prefs::load() {
    values_.clear();
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) return;
    const auto text = readWholeFile(file_);
    auto fail = [&](const std::string& why) {
        // Kept aside rather than deleted: nothing the player had is destroyed.
        const Result<std::filesystem::path> aside = keepAside(file_);
        log_->error("prefs: " + file_.string() + ": " + why + "; " +
                    (aside ? "kept aside as " + aside.value().string()
                           : "it could not be kept aside (" + aside.error().message + ")") +
                    ", starting empty");
        values_.clear();
    };
    if (!text) return fail("cannot be read");
    const nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return fail("not a JSON object");
    // Each entry is {"int": n} or {"float": x}, so the type survives a round trip.
    for (const auto& [key, entry] : doc.items()) {
        if (entry.is_object() && entry.size() == 1 && entry.contains("int") && entry["int"].is_number_integer())
            values_.insert_or_assign(key, entry["int"].get<int>());
        else if (entry.is_object() && entry.size() == 1 && entry.contains("float") && entry["float"].is_number())
            values_.insert_or_assign(key, entry["float"].get<float>());
        else return fail("entry \"" + key + "\" is neither {\"int\": n} nor {\"float\": x}");
    }
}

void Prefs::save() const {
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, value] : values_) {
        if (const int* i = std::get_if<int>(&value)) doc[key] = {{"int", *i}};
        else doc[key] = {{"float", std::get<float>(value)}};
    }
    if (auto written = writeFileAtomically(file_, doc.dump(2) + "\n"); !written)
        log_->error("prefs: cannot write " + file_.string() + ": " + written.error().message);
}

} // namespace engine
