#include "level/tutorial_dialogue_system.h"

namespace stepwise {

void TutorialDialogueSystem::update() {
    const int boxes = static_cast<int>(dialogueBoxes.size());
    if (i < boxes) {
        if (auto* box = dialogueBoxes[static_cast<std::size_t>(i)].get()) box->setActive(true);
    }
    if (i == boxes && continueButton) continueButton->setActive(false);
}

void TutorialDialogueSystem::Continue() {
    // Past the last box there is nothing to hide; a stray press changes nothing.
    if (i >= static_cast<int>(dialogueBoxes.size())) return;
    if (auto* box = dialogueBoxes[static_cast<std::size_t>(i)].get()) box->setActive(false);
    ++i;
}

}  // namespace stepwise
