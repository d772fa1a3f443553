/*
 * Both clicks go through showEntries, which keeps the panel in the opposite state to the entries
 * and close button and skips unset references.
 */
#include "editor/element_button_manager.h"

namespace stepwise {

void ElementButtonManager::showEntries(bool shown) {
    if (Panel) Panel->setActive(!shown);
    if (closeButton) closeButton->setActive(shown);
    for (auto* e : {&element1, &element2, &element3, &element4, &element5, &element6})
        if (*e) (*e)->setActive(shown);
}

void ElementButtonManager::OnClickButton() { showEntries(true); }
void ElementButtonManager::CloseButton() { showEntries(false); }

}  // namespace stepwise
