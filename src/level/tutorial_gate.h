#pragma once
#include "anim/animator.h"
#include "scene/assets.h"
#include "scene/component.h"
#include "scene/ref.h"
#include "scene/scene_object.h"

namespace stepwise {

// The first level's tutorial shows until that level has been finished once; the help screen
// can ask for it once more (ShowAgain), for the next time the first level opens.
class TutorialGate : public sw::Component {
public:
    sw::Ref<sw::SceneObject> tutorial;
    sw::Ref<sw::Animator> transitionAnim;  // the help screen's fade
    sw::AudioClip onClickSFX;
    float SFXSoundVolume = 0.7f;

    void awake() override;

    // Opens the first level with its tutorial.
    void ShowAgain();

    static bool askedAgain;  // for this run of the game
};

}  // namespace stepwise
