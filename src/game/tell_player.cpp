/*
 * Searches the current scene on each call, so no pointer to a notice is kept across scene changes.
 */
#include "game/tell_player.h"

#include "core/log.h"
#include "editor/notice.h"
#include "scene/engine.h"

namespace stepwise {

void tellPlayer(sw::Engine& engine, const std::string& text) {
    if (Notice* notice = engine.scene().findFirst<Notice>())
        notice->Show(text);
    else
        engine.log().info("for the player: " + text);
}

}  // namespace stepwise
