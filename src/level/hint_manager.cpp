/*
 * Switches one panel on or off; without a panel both calls do nothing.
 */
#include "level/hint_manager.h"

namespace stepwise {

void HintManager::HintButton() {
    if (hintPanel) hintPanel->setActive(true);
}

void HintManager::ContinueButton() {
    if (hintPanel) hintPanel->setActive(false);
}

}  // namespace stepwise
