/*
 * Registers the menu components with the type registry, giving each a name and listing the members
 * to be reached by name. Members go in as fields, as state or as operations; the sound volumes,
 * the unlocked level and the pause request are state. Each string repeats the C++ spelling of its
 * type or member, odd spellings included, so a rename in the code has to be weighed against data
 * that uses the string. Methods such as start() and update() are not listed, since they override
 * the component's own.
 */
#include "data/field_traits.h"
#include "menus/back_manager.h"
#include "menus/camera_anim_handler.h"
#include "menus/campaign_views.h"
#include "menus/finished_level_marks.h"
#include "menus/level_buttons.h"
#include "menus/level_manager.h"
#include "menus/main_menu_forwader.h"
#include "menus/more_button_manager.h"
#include "menus/pause_key.h"
#include "menus/pause_menu_handler.h"
#include "menus/reset_level.h"
#include "menus/scene_loader.h"
#include "menus/warning_main_menu.h"
#include "ui/image.h"
#include "ui/text.h"
#include "ui/ui_rect.h"

namespace stepwise {

// Adds to the registry it is given and keeps nothing itself. A new menu component needs its own
// entry here to be registered with the others.
void registerMenuTypes(sw::TypeRegistry& types) {
    // DeleteProgress and Quit only open their pop-ups; YesProgress and Yes carry out the deed, and
    // the two No operations close the pop-up again. A button bound to the wrong one of a pair
    // would skip the question.
    sw::registerType<SceneLoader>(types, "SceneLoader")
        .field("popUpQuit", &SceneLoader::popUpQuit)
        .field("popUpProgress", &SceneLoader::popUpProgress)
        .field("transitionAnim", &SceneLoader::transitionAnim)
        .field("onClickSFX", &SceneLoader::onClickSFX)
        .state("SFXSoundVolume", &SceneLoader::SFXSoundVolume)
        .op("PlayGame", &SceneLoader::PlayGame)
        .op("ProgressMenu", &SceneLoader::ProgressMenu)
        .op("SettingMenu", &SceneLoader::SettingMenu)
        .op("TroubleShootMenu", &SceneLoader::TroubleShootMenu)
        .op("CreateYourOwnLevel", &SceneLoader::CreateYourOwnLevel)
        .op("DeleteProgress", &SceneLoader::DeleteProgress)
        .op("YesProgress", &SceneLoader::YesProgress)
        .op("NoProgress", &SceneLoader::NoProgress)
        .op("Quit", &SceneLoader::Quit)
        .op("Yes", &SceneLoader::Yes)
        .op("No", &SceneLoader::No);

    // The range follows `columns` and belongs to it, so keep the two together.
    // LevelButtons::start() also raises anything below 1 to 1, because it divides by the column
    // count.
    sw::registerType<LevelButtons>(types, "LevelButtons")
        .field("buttonTemplate", &LevelButtons::buttonTemplate)
        .field("container", &LevelButtons::container)
        .field("levels", &LevelButtons::levels)
        .field("columns", &LevelButtons::columns)
        .range(1, 100)
        .field("spacing", &LevelButtons::spacing)
        .field("numberName", &LevelButtons::numberName)
        .field("colors", &LevelButtons::colors);

    // The wait before the next scene is a constant in the class, so only the animator is set from
    // outside.
    sw::registerType<MainMenuForwader>(types, "MainMenuForwader").field("Anim", &MainMenuForwader::Anim);

    // The private click() is left out; the public operations are the ones offered by name.
    sw::registerType<ResetLevel>(types, "ResetLevel")
        .field("popUpNext", &ResetLevel::popUpNext)
        .field("transitionAnim", &ResetLevel::transitionAnim)
        .field("onClickSFX", &ResetLevel::onClickSFX)
        .state("SFXSoundVolume", &ResetLevel::SFXSoundVolume)
        .op("Reset", &ResetLevel::Reset)
        .op("MainMenu", &ResetLevel::MainMenu)
        .op("NextLevel", &ResetLevel::NextLevel)
        .op("Next", &ResetLevel::Next)
        .op("YesPopUpNext", &ResetLevel::YesPopUpNext)
        .op("NoPopUpNext", &ResetLevel::NoPopUpNext);

    // Has nothing to set: its work is all in update().
    sw::registerType<BackManager>(types, "BackManager");

    // popUp is also read by PauseKey, which checks whether it is showing before it touches the
    // pause menu.
    sw::registerType<WarningMainMenu>(types, "WarningMainMenu")
        .field("popUp", &WarningMainMenu::popUp)
        .op("OnMainMenuButton", &WarningMainMenu::OnMainMenuButton)
        .op("OnStayButton", &WarningMainMenu::OnStayButton);

    // levelsUnlocked is overwritten by start() from the stored preferences, so a value given
    // before that does not last. LoadLevel takes a build index, not a level number: level 1 is 3.
    // UnlockAllLevel opens the buttons without changing the stored progress.
    sw::registerType<LevelManager>(types, "LevelManager")
        .state("levelsUnlocked", &LevelManager::levelsUnlocked)
        .field("buttons", &LevelManager::buttons)
        .op("LoadLevel", &LevelManager::LoadLevel)
        .op("UnlockAllLevel", &LevelManager::UnlockAllLevel);

    // pauseMenu is required, as update() returns at once without it; leaveWarning may stay unset.
    sw::registerType<PauseKey>(types, "PauseKey")
        .field("pauseMenu", &PauseKey::pauseMenu)
        .field("leaveWarning", &PauseKey::leaveWarning);

    // markName and LevelSelectStars' rowName both default to "Stars": this component shows or
    // hides that row, the other picks its pictures. Renaming the child means changing both.
    sw::registerType<FinishedLevelMarks>(types, "FinishedLevelMarks")
        .field("levels", &FinishedLevelMarks::levels)
        .field("markName", &FinishedLevelMarks::markName);

    // Pause() is not offered as an operation: a button calls PauseOnClick, which plays the click
    // and sets setPause, and the next update() pauses. GameIsPaused is static, shared by all
    // handlers, and is not registered.
    sw::registerType<PauseMenuHandler>(types, "PauseMenuHandler")
        .field("pauseMenuUI", &PauseMenuHandler::pauseMenuUI)
        .state("setPause", &PauseMenuHandler::setPause)
        .field("onClickSFX", &PauseMenuHandler::onClickSFX)
        .state("SFXSoundVolume", &PauseMenuHandler::SFXSoundVolume)
        .op("PauseOnClick", &PauseMenuHandler::PauseOnClick)
        .op("Resume", &PauseMenuHandler::Resume);

    // Apart from RateOnPlayStore, the operations come in pairs that open and close. ComingSoonUI
    // the operation and comingSoonUI the field differ only in the first letter, as do WatchAdUI
    // and watchAdUI.
    sw::registerType<MoreButtonManager>(types, "MoreButtonManager")
        .field("moreUI", &MoreButtonManager::moreUI)
        .field("howToPlayUI", &MoreButtonManager::howToPlayUI)
        .field("creditUI", &MoreButtonManager::creditUI)
        .field("comingSoonUI", &MoreButtonManager::comingSoonUI)
        .field("animator", &MoreButtonManager::animator)
        .field("watchAdUI", &MoreButtonManager::watchAdUI)
        .op("OnMore", &MoreButtonManager::OnMore)
        .op("CloseUI", &MoreButtonManager::CloseUI)
        .op("HowToPlay", &MoreButtonManager::HowToPlay)
        .op("CloseHowToPlay", &MoreButtonManager::CloseHowToPlay)
        .op("Credit", &MoreButtonManager::Credit)
        .op("CloseCredit", &MoreButtonManager::CloseCredit)
        .op("ComingSoonUI", &MoreButtonManager::ComingSoonUI)
        .op("CloseComingSoonUI", &MoreButtonManager::CloseComingSoonUI)
        .op("WatchAdUI", &MoreButtonManager::WatchAdUI)
        .op("CloseWatchAdUI", &MoreButtonManager::CloseWatchAdUI)
        .op("RateOnPlayStore", &MoreButtonManager::RateOnPlayStore);

    // slideTo() stays private behind the two operations, and the sound's position is a constant,
    // so neither is set by name.
    sw::registerType<CameraAnimHandler>(types, "CameraAnimHandler")
        .field("animator", &CameraAnimHandler::animator)
        .field("slideSFX", &CameraAnimHandler::slideSFX)
        .state("SFXSoundVolume", &CameraAnimHandler::SFXSoundVolume)
        .op("NextShot", &CameraAnimHandler::NextShot)
        .op("PrevShot", &CameraAnimHandler::PrevShot);

    // `button` is a scene object because start() shows or hides it whole; playButton is a
    // rectangle because its width is changed.
    sw::registerType<ContinueGame>(types, "ContinueGame")
        .field("button", &ContinueGame::button)
        .field("playButton", &ContinueGame::playButton)
        .field("transitionAnim", &ContinueGame::transitionAnim)
        .field("onClickSFX", &ContinueGame::onClickSFX)
        .state("SFXSoundVolume", &ContinueGame::SFXSoundVolume)
        .op("Continue", &ContinueGame::Continue);

    // Without a label, start() does nothing.
    sw::registerType<StarsTotal>(types, "StarsTotal").field("label", &StarsTotal::label);

    // `levels` must already hold its buttons when start() runs, so buttons made by LevelButtons
    // have to be there first.
    sw::registerType<LevelSelectStars>(types, "LevelSelectStars")
        .field("levels", &LevelSelectStars::levels)
        .field("rowName", &LevelSelectStars::rowName)
        .field("fullStar", &LevelSelectStars::fullStar)
        .field("emptyStar", &LevelSelectStars::emptyStar);

    // Locked is offered by name so that a lock can be bound to it directly, with a build index as
    // argument. update() adds its own listener only to locks that have none. `seconds` is how long
    // the latest notice stays up.
    sw::registerType<LockedLevelNotice>(types, "LockedLevelNotice")
        .field("levels", &LockedLevelNotice::levels)
        .field("lockName", &LockedLevelNotice::lockName)
        .field("panel", &LockedLevelNotice::panel)
        .field("label", &LockedLevelNotice::label)
        .field("seconds", &LockedLevelNotice::seconds)
        .field("onClickSFX", &LockedLevelNotice::onClickSFX)
        .state("SFXSoundVolume", &LockedLevelNotice::SFXSoundVolume)
        .op("Locked", &LockedLevelNotice::Locked);
}

}  // namespace stepwise
