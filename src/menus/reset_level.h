#pragma once
#include "anim/animator.h"
#include "scene/assets.h"
#include "scene/component.h"
#include "scene/ref.h"
#include "scene/scene_object.h"

namespace stepwise {

// In-level navigation: restart, next level, back to the main menu, and the yes/no pop-up
// asked before publishing a level.
class ResetLevel : public sw::Component {
public:
    sw::Ref<sw::SceneObject> popUpNext;
    sw::Ref<sw::Animator> transitionAnim;
    sw::AudioClip onClickSFX;
    float SFXSoundVolume = 0.7f;

    void Reset();
    void MainMenu();
    void NextLevel();
    void Next();
    void YesPopUpNext();
    void NoPopUpNext();

private:
    void click();
};

}  // namespace stepwise
