#pragma once
#include <string>

#include "menus/level_manager.h"
#include "scene/component.h"
#include "scene/ref.h"

namespace stepwise {

// Shows which levels of the level select are finished: the child named `markName` of each
// button of `levels` is shown when the stored progress has passed that button's level.
class FinishedLevelMarks : public sw::Component {
public:
    sw::Ref<LevelManager> levels;
    std::string markName = "Stars";

    void start() override;
};

}  // namespace stepwise
