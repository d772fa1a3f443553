/*
 * Declares the component behind the main menu: public methods for the buttons, and two private
 * helpers that keep the click and the fade the same for all of them.
 */
#pragma once
#include "anim/animator.h"
#include "scene/assets.h"
#include "scene/component.h"
#include "scene/ref.h"
#include "scene/scene_object.h"

namespace stepwise {

// The main menu's buttons and its two confirmation pop-ups (quit, delete progress).
class SceneLoader : public sw::Component {
public:
    sw::Ref<sw::SceneObject> popUpQuit;
    sw::Ref<sw::SceneObject> popUpProgress;
    // Handed to each fade this component starts; if unset, the wait and the load still happen.
    sw::Ref<sw::Animator> transitionAnim;
    sw::AudioClip onClickSFX;
    float SFXSoundVolume = 0.7f;

    void PlayGame();
    void ProgressMenu();
    void SettingMenu();
    void TroubleShootMenu();
    void CreateYourOwnLevel();
    void DeleteProgress();
    void YesProgress();
    void NoProgress();
    void Quit();
    void Yes();
    void No();

private:
    void click();
    // Click and fade to a scene given by name. PlayGame() does without it because its target is a
    // build index.
    void goTo(const char* scene);
};

}  // namespace stepwise
