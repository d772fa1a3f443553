#pragma once
#include "scene/component.h"

namespace stepwise {

// Put in a scene that must be quiet: it ends the background music for the rest of the run.
class DestroyScore : public sw::Component {
public:
    void update() override;
};

}  // namespace stepwise
