/*
 * Picks the sprite on every update; without an image or the audio service the picture stays as it
 * was.
 */
#include "settings/mute_switch_view.h"

#include "audio/audio.h"
#include "scene/engine.h"

namespace stepwise {

void MuteSwitchView::update() {
    const auto* audio = engine().service<sw::Audio>();
    if (auto* shown = image.get(); shown && audio) shown->sprite = audio->paused() ? mutedSprite : soundOnSprite;
}

}  // namespace stepwise
