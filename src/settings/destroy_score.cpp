/*
 * Searches on every update, so a music player that turns up later is ended too.
 */
#include "settings/destroy_score.h"

#include "scene/scene.h"
#include "settings/music_player.h"

namespace stepwise {

void DestroyScore::update() {
    if (MusicPlayer* player = scene().findFirst<MusicPlayer>()) player->DestroyOnLoad();
}

}  // namespace stepwise
