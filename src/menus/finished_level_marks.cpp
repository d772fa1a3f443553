#include "menus/finished_level_marks.h"

#include "prefs/prefs_store.h"
#include "scene/engine.h"
#include "settings/pref_keys.h"

namespace stepwise {

void FinishedLevelMarks::start() {
    if (!levels) return;
    auto* store = engine().service<sw::PrefsStore>();
    const int stored = store ? store->getInt(prefs::kLevelsUnlocked, prefs::kLevelsUnlockedForLevelSelect)
                             : prefs::kLevelsUnlockedForLevelSelect;
    // The stored value is the build index of the newest open level: those before it are done.
    for (std::size_t k = 0; k < levels->buttons.size(); ++k) {
        sw::Button* button = levels->buttons[k].get();
        if (!button) continue;
        const int buildIndex = LevelManager::kFirstLevelIndex + static_cast<int>(k);
        for (sw::SceneObject* child : button->object().transform().children())
            if (child->name() == markName) child->setActive(buildIndex < stored);
    }
}

}  // namespace stepwise
