/*
 * Keeps the music's object alive across scene loads and plays it at the stored volume.
 */
#include "settings/music_player.h"

#include "scene/scene.h"
#include "scene/scene_object.h"
#include "settings/player_prefs_controller.h"

namespace stepwise {

void MusicPlayer::start() {
    object().setSurviveLoads(true);
    // Must come before SetVolume(), which does nothing while audioSource is empty.
    audioSource.reset(object().getComponent<sw::AudioSource>());
    SetVolume(PlayerPrefsController::GetMasterVolume(engine()));
}

void MusicPlayer::SetVolume(float volume) {
    if (auto* source = audioSource.get()) source->setVolume(volume);
}

void MusicPlayer::DestroyOnLoad() { scene().destroy(object()); }

}  // namespace stepwise
