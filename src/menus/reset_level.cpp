/*
 * Every button here clicks first and then acts. Restart and next level load at once, while the
 * main menu and the publishing scene go through the shared fade, which needs running game time to
 * finish. The pop-up is only a question: Next() shows it, and its two answers hide it again.
 */
#include "menus/reset_level.h"

#include "game/one_shot.h"
#include "menus/transition.h"
#include "scene/engine.h"

namespace stepwise {

void ResetLevel::click() { playOneShot(*this, onClickSFX, SFXSoundVolume); }

void ResetLevel::Reset() {
    click();
    sw::SceneManager& scenes = engine().scenes();
    // Restarting is loading the active scene again. A level restarted while paused comes up
    // running, because PauseMenuHandler::start() resets the time scale and the flag.
    scenes.load(scenes.activeBuildIndex());
}

void ResetLevel::MainMenu() {
    click();
    // A paused level stops game time; without this the wait below would never end.
    engine().time().timeScale = 1;
    startSequence(fadeAndLoad(engine(), transitionAnim, SceneTarget::named("Main Menu")));
}

void ResetLevel::NextLevel() {
    click();
    sw::SceneManager& scenes = engine().scenes();
    // Counts from the active scene: from build index 3 this asks for 4.
    scenes.load(scenes.activeBuildIndex() + 1);
}

void ResetLevel::Next() {
    click();
    if (auto* p = popUpNext.get()) p->setActive(true);
}

void ResetLevel::YesPopUpNext() {
    click();
    // The pop-up is hidden right after this line, while the load itself comes only after the
    // fade's wait.
    startSequence(fadeAndLoad(engine(), transitionAnim, SceneTarget::named("Publish Ur Level")));
    if (auto* p = popUpNext.get()) p->setActive(false);
}

void ResetLevel::NoPopUpNext() {
    click();
    if (auto* p = popUpNext.get()) p->setActive(false);
}

}  // namespace stepwise
