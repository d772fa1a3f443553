#pragma once

namespace stepwise::prefs {

// Every key the game stores, with the default each reader passes. Readers name the default
// here so two readers of one key can differ where the game wants them to.
inline constexpr const char* kLevelsUnlocked = "levelsUnlocked";
inline constexpr int kLevelsUnlockedForLevelSelect = 3;  // the first level is always open
inline constexpr int kLevelsUnlockedForWriters = 0;      // compared with a build index before writing

inline constexpr const char* kHighScoreAtLevel2 = "HighScoreAtLevel2";
inline constexpr float kHighScoreShown = 0.0f;
inline constexpr float kHighScoreToBeat = 99.0f;

inline constexpr const char* kMasterVolume = "master volume";
// The settings screen's own default, so a fresh install (or a progress reset) is not silent.
inline constexpr float kMasterVolumeDefault = 0.8f;

inline constexpr const char* kMuted = "MUTED";
inline constexpr int kMutedDefault = 0;

inline constexpr const char* kOptionValue = "optionvalue";
// Read with the quality level in force as the default: with nothing stored, opening the
// settings screen shows that level and changes nothing.

}  // namespace stepwise::prefs
