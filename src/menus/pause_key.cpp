/*
 * Turns a key press into one pause menu action, trying the leave warning first, then resuming,
 * then pausing.
 */
#include "menus/pause_key.h"

#include "core/application.h"
#include "input/input.h"
#include "scene/engine.h"
#include "scene/scene_object.h"

namespace stepwise {

void PauseKey::update() {
    auto* app = engine().service<sw::Application>();
    auto* input = engine().service<sw::Input>();
    if (!pauseMenu || !input || (app && app->isAndroid())) return;
    if (!input->keyWentDown("Escape") && !input->keyWentDown("GamepadStart")) return;
    if (leaveWarning && leaveWarning->popUp && leaveWarning->popUp->activeSelf()) {
        leaveWarning->OnStayButton();
    } else if (PauseMenuHandler::GameIsPaused) {
        pauseMenu->Resume();
    } else {
        // This only raises setPause; the handler's own update() then calls Pause().
        pauseMenu->PauseOnClick();
    }
}

}  // namespace stepwise
