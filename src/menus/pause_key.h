#pragma once
#include "menus/pause_menu_handler.h"
#include "menus/warning_main_menu.h"
#include "scene/component.h"
#include "scene/ref.h"

namespace stepwise {

// On a desktop, Escape (or a gamepad's Start) opens and closes a level's pause menu; an
// open leave warning closes first. On Android the back key keeps its own way to the menu.
class PauseKey : public sw::Component {
public:
    sw::Ref<PauseMenuHandler> pauseMenu;
    sw::Ref<WarningMainMenu> leaveWarning;

    void update() override;
};

}  // namespace stepwise
