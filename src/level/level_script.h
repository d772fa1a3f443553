#pragma once
#include "scene/component.h"

namespace stepwise {

// Records the progress of the current level from a UI control.
class LevelScript : public sw::Component {
public:
    void Pass();
};

}  // namespace stepwise
