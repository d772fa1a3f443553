/*
 * Keeps the master volume as one float in the PrefsStore, checking the range on writing only.
 */
#include "settings/player_prefs_controller.h"

#include "core/log.h"
#include "prefs/prefs_store.h"
#include "scene/engine.h"
#include "settings/pref_keys.h"

namespace stepwise {

// Both bounds are allowed: 0 and 1 are stored, 1.01 is not.
void PlayerPrefsController::SetMasterVolume(sw::Engine& engine, float volume) {
    // Written so that NaN fails both comparisons and is refused.
    if (volume >= MIN_VOLUME && volume <= MAX_VOLUME) {
        // This does not flush; optionController::SaveAndExit does so afterwards.
        engine.service<sw::PrefsStore>()->setFloat(MASTER_VOLUME_KEY, volume);
    } else {
        engine.log().error("Master volume is out of range");
    }
}

float PlayerPrefsController::GetMasterVolume(sw::Engine& engine) {
    return engine.service<sw::PrefsStore>()->getFloat(MASTER_VOLUME_KEY, prefs::kMasterVolumeDefault);
}

}  // namespace stepwise
