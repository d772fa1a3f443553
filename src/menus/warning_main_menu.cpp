/*
 * Only shows and hides the pop-up; neither method loads a scene or changes the pause state.
 */
#include "menus/warning_main_menu.h"

namespace stepwise {

void WarningMainMenu::OnMainMenuButton() {
    if (auto* p = popUp.get()) p->setActive(true);
}

void WarningMainMenu::OnStayButton() {
    if (auto* p = popUp.get()) p->setActive(false);
}

}  // namespace stepwise
