/*
 * Opens a page whose address is looked up in the project settings by key, and reports a refusal.
 */
#include "outreach/open_url.h"

#include <string>

#include "core/application.h"
#include "core/log.h"
#include "data/project.h"
#include "game/tell_player.h"
#include "scene/engine.h"

namespace stepwise {

void openURL::open(const char* setting) {
    auto* project = engine().service<sw::Project>();
    auto* app = engine().service<sw::Application>();
    if (!project || !app) return;
    const std::string address = project->setting(setting);
    if (app->openURL(address)) return;
    // Reached only after a failed open: a malformed address is a mistake in the settings and goes
    // to the log, while a well-formed one means the player has to be told.
    if (!sw::Application::isWebAddress(address))
        engine().log().warning(std::string("assets/project.json: setting '") + setting +
                               "' is not a web address: '" + address + "'");
    else
        tellPlayer(engine(), "No web browser is set up here, so the page could not open.");
}

}  // namespace stepwise
