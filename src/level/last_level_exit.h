#pragma once
#include "scene/component.h"

namespace stepwise {

// On a level's exit: the last puzzle level of the build list ends the campaign, so its exit
// is the last-level exit and every other level's an ordinary one. The build list decides, and
// adding a level moves the last-level exit with it.
class LastLevelExit : public sw::Component {
public:
    void awake() override;
};

}  // namespace stepwise
