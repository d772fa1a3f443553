#include "menus/finished_level_marks.h"

#include "level/progress.h"
#include "scene/engine.h"

namespace stepwise {

void FinishedLevelMarks::start() {
    if (!levels) return;
    // Done: passed by the stored progress, or starred (the last level stores no progress).
    for (std::size_t k = 0; k < levels->buttons.size(); ++k) {
        sw::Button* button = levels->buttons[k].get();
        if (!button) continue;
        const int buildIndex = LevelManager::kFirstLevelIndex + static_cast<int>(k);
        for (sw::SceneObject* child : button->object().transform().children())
            if (child->name() == markName) child->setActive(levelFinished(engine(), buildIndex));
    }
}

}  // namespace stepwise
