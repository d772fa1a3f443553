/*
 * Picks the exit's tag on waking by build index: with levels starting at 3 and 10 of them, only
 * index 12 is last.
 */
#include "level/last_level_exit.h"

#include "game/tags.h"
#include "scene/engine.h"

namespace stepwise {

void LastLevelExit::awake() {
    const sw::SceneManager& scenes = engine().scenes();
    const int last = scenes.firstLevelIndex() + scenes.levelCount() - 1;
    const bool isLast = scenes.levelCount() > 0 && scenes.activeBuildIndex() == last;
    object().setTag(isLast ? tags::kExitGroundAtLastLevel : tags::kExitGround);
}

}  // namespace stepwise
