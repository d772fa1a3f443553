/*
 * Opens and closes the main menu's information panels and sends the player to the store page. The
 * sliding panel is driven by an animator flag, while the others are simply made active or
 * inactive, each on its own, so opening one does not close another.
 */
#include "menus/more_button_manager.h"

#include "core/application.h"
#include "core/log.h"
#include "data/project.h"
#include "game/tell_player.h"
#include "scene/engine.h"

namespace stepwise {

namespace {
// An unset panel is skipped, so a scene may leave out panels it does not use.
void show(const sw::Ref<sw::SceneObject>& panel, bool on) {
    if (auto* p = panel.get()) p->setActive(on);
}
}  // namespace

// Sets a lasting bool, not a trigger: the flag stays true until CloseUI() clears it.
void MoreButtonManager::OnMore() {
    if (auto* a = animator.get()) a->setBool("Use", true);
}
void MoreButtonManager::CloseUI() {
    if (auto* a = animator.get()) a->setBool("Use", false);
}
void MoreButtonManager::HowToPlay() { show(howToPlayUI, true); }
void MoreButtonManager::CloseHowToPlay() { show(howToPlayUI, false); }
void MoreButtonManager::Credit() { show(creditUI, true); }
void MoreButtonManager::CloseCredit() { show(creditUI, false); }
void MoreButtonManager::ComingSoonUI() { show(comingSoonUI, true); }
void MoreButtonManager::CloseComingSoonUI() { show(comingSoonUI, false); }
void MoreButtonManager::WatchAdUI() { show(watchAdUI, true); }
void MoreButtonManager::CloseWatchAdUI() { show(watchAdUI, false); }

void MoreButtonManager::RateOnPlayStore() {
    auto* project = engine().service<sw::Project>();
    auto* app = engine().service<sw::Application>();
    if (!project || !app) return;
    const std::string address = project->setting(kStorePageSetting);
    // Past this point the open has failed, and the address decides who is told: a bad setting goes
    // to the log, a missing browser to the player.
    if (app->openURL(address)) return;
    // The application refuses anything but a web address; say so rather than do nothing.
    if (!sw::Application::isWebAddress(address))
        engine().log().warning("The store page address is not a web address: '" + address + "'");
    else
        tellPlayer(engine(), "No web browser is set up here, so the store page could not open.");
}

}  // namespace stepwise
