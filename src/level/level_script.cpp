/*
 * Gives UI controls a call without parameters that applies the progress rule.
 */
#include "level/level_script.h"

#include "level/progress.h"
#include "scene/engine.h"

namespace stepwise {

void LevelScript::Pass() { recordLevelCompleted(engine()); }

}  // namespace stepwise
