#include "menus/pause_menu_handler.h"

#include "game/one_shot.h"
#include "scene/engine.h"

namespace stepwise {

bool PauseMenuHandler::GameIsPaused = false;

void PauseMenuHandler::start() {
    // A level opens running, with its menu hidden, however the last one was left (restarted
    // or moved on while paused, or left through the main menu with the flag still set).
    GameIsPaused = false;
    engine().time().timeScale = 1;
}

void PauseMenuHandler::update() {
    if (!setPause) return;
    if (GameIsPaused)
        Resume();
    else
        Pause();
}

void PauseMenuHandler::PauseOnClick() {
    playOneShot(*this, onClickSFX, SFXSoundVolume);
    setPause = true;
}

void PauseMenuHandler::Resume() {
    playOneShot(*this, onClickSFX, SFXSoundVolume);
    if (auto* menu = pauseMenuUI.get()) menu->setActive(false);
    engine().time().timeScale = 1;
    GameIsPaused = false;
}

void PauseMenuHandler::Pause() {
    if (auto* menu = pauseMenuUI.get()) menu->setActive(true);
    engine().time().timeScale = 0;
    GameIsPaused = true;
    setPause = false;
}

}  // namespace stepwise
