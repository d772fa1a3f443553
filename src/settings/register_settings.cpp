/*
 * Binds the settings components to names in the TypeRegistry, with one registerType chain for each
 * class. A chain pairs strings with member pointers, so the string and the C++ name are separate:
 * renaming a member leaves its registered name as it was.
 */
#include "data/field_traits.h"
#include "settings/destroy_score.h"
#include "settings/graphics_settings.h"
#include "settings/master_volume_setting.h"
#include "settings/music_player.h"
#include "settings/mute_switch_view.h"
#include "settings/option_controller.h"
#include "settings/quality_at_launch.h"
#include "settings/save_drop_down_value.h"
#include "settings/sfx_manager.h"

namespace stepwise {

void registerSettingsTypes(sw::TypeRegistry& types) {
    sw::registerType<MusicPlayer>(types, "MusicPlayer")
        .state("audioSource", &MusicPlayer::audioSource)
        .op("SetVolume", &MusicPlayer::SetVolume)
        .op("DestroyOnLoad", &MusicPlayer::DestroyOnLoad);

    // showSaved, warnedNoPlayer_ and kept_ are left out: they are private bookkeeping of the open
    // screen.
    sw::registerType<optionController>(types, "optionController")
        .field("volumeSlider", &optionController::volumeSlider)
        .field("savedNote", &optionController::savedNote)
        .field("defaultVolume", &optionController::defaultVolume)
        .op("SaveAndExit", &optionController::SaveAndExit)
        .op("SetDefault", &optionController::SetDefault);

    // This isMuted and the one in SFXManager below are separate flags; setting one does not change
    // the other.
    sw::registerType<MasterVolumeSetting>(types, "MasterVolumeSetting")
        .state("isMuted", &MasterVolumeSetting::isMuted)
        .op("MutePressed", &MasterVolumeSetting::MutePressed);

    sw::registerType<DestroyScore>(types, "DestroyScore");

    sw::registerType<SFXManager>(types, "SFXManager")
        .field("muteButton", &SFXManager::muteButton)
        .field("unMuteButton", &SFXManager::unMuteButton)
        .field("isMuted", &SFXManager::isMuted);

    // awake fills _dropdown from the component's own object, replacing whatever it held before.
    sw::registerType<SaveDropDownValue>(types, "SaveDropDownValue").state("_dropdown", &SaveDropDownValue::_dropdown);

    sw::registerType<GraphicsSettings>(types, "GraphicsSettings").op("SetQuality", &GraphicsSettings::SetQuality);

    sw::registerType<MuteSwitchView>(types, "MuteSwitchView")
        .field("image", &MuteSwitchView::image)
        .field("mutedSprite", &MuteSwitchView::mutedSprite)
        .field("soundOnSprite", &MuteSwitchView::soundOnSprite);

    // It has no members to bind, as start takes what it needs from the engine's services.
    sw::registerType<QualityAtLaunch>(types, "QualityAtLaunch");
}

}  // namespace stepwise
