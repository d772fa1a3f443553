#pragma once

namespace sw {
class Engine;
}

namespace stepwise {

// The accessor of the stored master volume; no instance is needed.
class PlayerPrefsController {
public:
    static constexpr const char* MASTER_VOLUME_KEY = "master volume";
    static constexpr float MIN_VOLUME = 0.0f;
    static constexpr float MAX_VOLUME = 1.0f;

    // Refuses a value outside [MIN_VOLUME, MAX_VOLUME] (or not a number) with an error line.
    static void SetMasterVolume(sw::Engine& engine, float volume);
    static float GetMasterVolume(sw::Engine& engine);
};

}  // namespace stepwise
