/*
 * Keeps the mute flag, the audio pause and the stored preference in step: start() restores the
 * flag, MutePressed() flips and stores it.
 */
#include "settings/master_volume_setting.h"

#include "audio/audio.h"
#include "prefs/prefs_store.h"
#include "scene/engine.h"
#include "settings/pref_keys.h"

namespace stepwise {

void MasterVolumeSetting::start() {
    // Only a stored 1 means muted; any other number reads as sound on.
    isMuted = engine().service<sw::PrefsStore>()->getInt(prefs::kMuted, prefs::kMutedDefault) == 1;
    apply();
}

void MasterVolumeSetting::MutePressed() {
    isMuted = !isMuted;
    apply();
    engine().service<sw::PrefsStore>()->setInt(prefs::kMuted, isMuted ? 1 : 0);
}

void MasterVolumeSetting::apply() {
    if (auto* audio = engine().service<sw::Audio>()) audio->setPaused(isMuted);
}

}  // namespace stepwise
