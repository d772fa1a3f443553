/*
 * Moves the palette between its states by switching objects on and off; no separate variable holds
 * the current state. Every category click passes its panel and close button to openCategory or
 * closeCategory, which switch the shared category buttons too.
 */
#include "editor/pull_up_manager.h"

namespace stepwise {

namespace {
void setActive(sw::Ref<sw::SceneObject>& o, bool active) {
    // Unset references are skipped, so a palette with some objects left out still works.
    if (o) o->setActive(active);
}
}  // namespace

void PullUpManager::uPButtonClick() {
    setActive(uPButtonPanel, false);
    setActive(dragUpPanel, true);
}

void PullUpManager::CrossClose() {
    // Category panels are not touched, so one left open is still switched on at the next pull-up.
    setActive(dragUpPanel, false);
    setActive(uPButtonPanel, true);
}

void PullUpManager::showCategoryButtons(bool shown) {
    // A fixed list: a new category's button must be added here or it stays visible over an open
    // category.
    for (auto* b : {&PandAIButton, &CBbutton, &circularSpikesbutton, &hangingObstabutton, &portalsAndMorebutton,
                    &gunsAndLasersbutton})
        setActive(*b, shown);
}

// Hiding all category buttons leaves closing as the way to another category, so openCategory need
// not close a previous one.
void PullUpManager::openCategory(sw::Ref<sw::SceneObject>& panel, sw::Ref<sw::SceneObject>& closeButton) {
    setActive(panel, true);
    setActive(closeButton, true);
    showCategoryButtons(false);
    setActive(closeElementButton, false);
}

// Exact reverse of openCategory; an object switched in one must be switched in the other.
void PullUpManager::closeCategory(sw::Ref<sw::SceneObject>& panel, sw::Ref<sw::SceneObject>& closeButton) {
    setActive(panel, false);
    setActive(closeButton, false);
    setActive(closeElementButton, true);
    showCategoryButtons(true);
}

void PullUpManager::SetPandAI() { openCategory(PandAI, closePandAIButton); }
void PullUpManager::SetCB() { openCategory(CB, closeCB); }
void PullUpManager::SetCircularSpikes() { openCategory(circularSpikes, closeCircularSpikes); }
void PullUpManager::SetHangingObsta() { openCategory(hangingObsta, closeHangingObst); }
void PullUpManager::SetPortalsAndMore() { openCategory(portalsAndMore, closePortalAndMore); }
void PullUpManager::SetGunsAndLaser() { openCategory(gunsAndLasers, closeGunsAndLaser); }

void PullUpManager::ClosePandAI() { closeCategory(PandAI, closePandAIButton); }
void PullUpManager::CloseCB() { closeCategory(CB, closeCB); }
void PullUpManager::CloseCircularSpikes() { closeCategory(circularSpikes, closeCircularSpikes); }
void PullUpManager::CloseHangingObst() { closeCategory(hangingObsta, closeHangingObst); }
void PullUpManager::ClosePortalAndMore() { closeCategory(portalsAndMore, closePortalAndMore); }
void PullUpManager::CloseGunsAndLaser() { closeCategory(gunsAndLasers, closeGunsAndLaser); }

}  // namespace stepwise
