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
    // Wide, so that a stored value near the smallest int cannot wrap round and open every level.
    const long long open = static_cast<long long>(levelsUnlocked) - (kFirstLevelIndex - 1);
    for (std::size_t k = 0; static_cast<long long>(k) < open && k < buttons.size(); ++k)
        if (buttons[k]) buttons[k]->interactable = true;
}

void LevelManager::LoadLevel(int levelIndex) { engine().scenes().load(levelIndex); }

void LevelManager::UnlockAllLevel() {
    for (auto& b : buttons)
        if (b) b->interactable = true;
}

}  // namespace stepwise
