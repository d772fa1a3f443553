#pragma once
#include "scene/assets.h"
#include "scene/component.h"
#include "scene/ref.h"
#include "scene/scene_object.h"

namespace stepwise {

// A level's pause button and pause menu. Pausing stops game time (time scale 0).
class PauseMenuHandler : public sw::Component {
public:
    // One flag for the whole run, kept across scene loads.
    static bool GameIsPaused;

    sw::Ref<sw::SceneObject> pauseMenuUI;
    bool setPause = false;
    sw::AudioClip onClickSFX;
    float SFXSoundVolume = 0.7f;

    void start() override;
    void update() override;

    void PauseOnClick();
    void Resume();
    void Pause();
};

}  // namespace stepwise
