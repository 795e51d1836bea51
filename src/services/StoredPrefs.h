#pragma once

#include "engine/Prefs.h"

#include <string_view>

// The stored preferences the game uses, each with its type. A key never stored reads 0
// (or 0.0); only "Sound", "Accepted" and "Language" are ever tested for presence.
namespace StoredPrefs {

template <class T>
struct Key {
    std::string_view name;
};

// 1 = sounds on, 0 = off; the main menu stores 1 when it is absent.
inline constexpr Key<int> Sound{"Sound"};
// Main-menu starts, counted by the rate-the-game rule.
inline constexpr Key<int> GameLaunch{"GameLaunch"};
// Highest campaign level won, counted from 1; 0 = none.
inline constexpr Key<int> CompletedLevels{"CompletedLevels"};
// Vertical anchored position of the map content when a level was started from the map;
// 0.0 leaves the map where the scene puts it.
inline constexpr Key<float> MapPosition{"MapPosition"};
// 1 = reduce motion: the board turns with a short fade instead of a spin, the level
// carousel's previews stand still, the removed tiles shrink without tumbling; 0 or absent = off.
inline constexpr Key<int> ReduceMotion{"ReduceMotion"};
// 1 = the privacy policy was accepted; the privacy gate stores 0 when it is absent.
inline constexpr Key<int> Accepted{"Accepted"};
// The language the player chose in the help panel: its position in
// Tavren::LanguageChoice::Languages(). Absent: the device's language.
inline constexpr Key<int> Language{"Language"};

inline int read(const engine::Prefs& prefs, Key<int> key) { return prefs.getInt(key.name); }
inline float read(const engine::Prefs& prefs, Key<float> key) { return prefs.getFloat(key.name); }
inline void write(engine::Prefs& prefs, Key<int> key, int value) { prefs.setInt(key.name, value); }
inline void write(engine::Prefs& prefs, Key<float> key, float value) { prefs.setFloat(key.name, value); }
template <class T>
bool has(const engine::Prefs& prefs, Key<T> key) {
    return prefs.hasKey(key.name);
}

} // namespace StoredPrefs
