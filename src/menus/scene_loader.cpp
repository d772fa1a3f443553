#include "menus/scene_loader.h"

#include "core/application.h"
#include "game/one_shot.h"
#include "level/star_record.h"
#include "menus/transition.h"
#include "prefs/prefs_store.h"
#include "scene/engine.h"

namespace stepwise {

// Played before anything else, so it is heard even when the operation ends the scene or the run.
void SceneLoader::click() { playOneShot(*this, onClickSFX, SFXSoundVolume); }

void SceneLoader::goTo(const char* scene) {
    click();
    startSequence(fadeAndLoad(engine(), transitionAnim, SceneTarget::named(scene)));
}

void SceneLoader::PlayGame() {
    click();
    // Goes by build order, not by name: the scene after this one in the build list is the one
    // played.
    startSequence(fadeAndLoad(engine(), transitionAnim, SceneTarget::next()));
}

void SceneLoader::ProgressMenu() { goTo("LevelProgress"); }
void SceneLoader::SettingMenu() { goTo("Settings"); }
void SceneLoader::TroubleShootMenu() { goTo("TroubleShoot"); }
void SceneLoader::CreateYourOwnLevel() { goTo("Create Your Own Level"); }

// Nothing is deleted yet; that waits for YesProgress().
void SceneLoader::DeleteProgress() {
    click();
    if (auto* p = popUpProgress.get()) p->setActive(true);
}

void SceneLoader::YesProgress() {
    click();
    if (auto* store = engine().service<sw::PrefsStore>()) store->deleteAll();
    // Stars are progress too: a fresh start has none, or finished marks would outlive it.
    StarRecord::erase(engine());
    if (auto* p = popUpProgress.get()) p->setActive(false);
}

void SceneLoader::NoProgress() {
    click();
    if (auto* p = popUpProgress.get()) p->setActive(false);
}

void SceneLoader::Quit() {
    click();
    if (auto* p = popUpQuit.get()) p->setActive(true);
}

void SceneLoader::Yes() {
    click();
    // The pop-up is left as it is, since the run is about to end.
    if (auto* app = engine().service<sw::Application>()) app->quit();
}

void SceneLoader::No() {
    click();
    if (auto* p = popUpQuit.get()) p->setActive(false);
}

}  // namespace stepwise
