#pragma once
#include "scene/assets.h"
#include "scene/component.h"
#include "scene/ref.h"
#include "scene/scene_object.h"
#include "scene/sequence.h"

namespace stepwise {

// The pop-up that opens a level: shown from the scene's first frame, gone after six seconds of
// game time with a sound and a burst where it stood.
class OnStartLevel : public sw::Component {
public:
    sw::Ref<sw::SceneObject> popUp;
    sw::Prefab particleEffect;
    sw::AudioClip Sfx;
    float SFXSoundVolume = 0.7f;

    static constexpr double kShowSeconds = 6.0;

    void awake() override;
    void start() override;

    // For a close button on the pop-up; the countdown still ends with its sound and burst.
    void ClosePopUp();

private:
    sw::Sequence countDown();
};

// The character on the panel that ends the game. It only stands there.
class PlayerAtFinish : public sw::Component {};

}  // namespace stepwise
