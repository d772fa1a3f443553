#include "menus/level_manager.h"

#include "prefs/prefs_store.h"
#include "scene/engine.h"
#include "settings/pref_keys.h"

namespace stepwise {

void LevelManager::start() {
    auto* store = engine().service<sw::PrefsStore>();
    levelsUnlocked = store ? store->getInt(prefs::kLevelsUnlocked, prefs::kLevelsUnlockedForLevelSelect)
                           : prefs::kLevelsUnlockedForLevelSelect;
    for (auto& b : buttons)
        if (b) b->interactable = false;
    // levelsUnlocked is a build index: the buttons up to it (k + 3 <= levelsUnlocked) open.
    const int open = levelsUnlocked - (kFirstLevelIndex - 1);
    for (int k = 0; k < open && k < static_cast<int>(buttons.size()); ++k)
        if (buttons[k]) buttons[k]->interactable = true;
}

void LevelManager::LoadLevel(int levelIndex) { engine().scenes().load(levelIndex); }

void LevelManager::UnlockAllLevel() {
    for (auto& b : buttons)
        if (b) b->interactable = true;
}

}  // namespace stepwise
