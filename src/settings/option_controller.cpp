#include "settings/option_controller.h"

#include "core/log.h"
#include "prefs/prefs_store.h"
#include "scene/engine.h"
#include "scene/scene.h"
#include "settings/music_player.h"
#include "settings/player_prefs_controller.h"

namespace stepwise {

void optionController::start() {
    if (auto* slider = volumeSlider.get()) slider->setValue(PlayerPrefsController::GetMasterVolume(engine()));
}

void optionController::update() {
    showSaved();
    sw::Slider* slider = volumeSlider.get();
    if (!slider) return;
    MusicPlayer* player = scene().findFirst<MusicPlayer>();
    if (!player) {
        // Once per absence: a line every frame would grow the log for as long as the screen is open.
        if (!warnedNoPlayer_) engine().log().warning(".....");
        warnedNoPlayer_ = true;
        return;
    }
    warnedNoPlayer_ = false;
    player->SetVolume(slider->value());
}

void optionController::SaveAndExit() {
    if (auto* slider = volumeSlider.get()) PlayerPrefsController::SetMasterVolume(engine(), slider->value());
    // The screen says "Settings saved" only once they are on the device, not a frame before.
    if (auto* store = engine().service<sw::PrefsStore>()) store->flush([kept = kept_](bool saved) { *kept += saved; });
    showSaved();
}

void optionController::showSaved() {
    if (*kept_ == 0) return;
    *kept_ = 0;
    if (auto* note = savedNote.get()) note->setTrigger("Show");
}

void optionController::SetDefault() {
    if (auto* slider = volumeSlider.get()) slider->setValue(defaultVolume);
}

}  // namespace stepwise
