#include "menus/back_manager.h"

#include "core/application.h"
#include "input/input.h"
#include "menus/reset_level.h"
#include "scene/engine.h"
#include "settings/option_controller.h"

namespace stepwise {

void BackManager::update() {
    auto* app = engine().service<sw::Application>();
    if (!app || !app->isAndroid()) return;
    auto* input = engine().service<sw::Input>();
    // The frame the key goes down, not every frame it is held: one press, one click, one save.
    if (!input || !input->keyWentDown("Escape")) return;
    ResetLevel* reset = scene().findFirst<ResetLevel>();
    if (!reset) return;
    optionController* options = scene().findFirst<optionController>();
    reset->MainMenu();
    if (options) options->SaveAndExit();
}

}  // namespace stepwise
