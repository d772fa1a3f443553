#pragma once
#include "scene/component.h"

namespace stepwise {

// Swings its object about z in four scripted phases, one per second of physics time:
// out to one side, back, out to the other side, back.
class DragDropPendulum : public sw::Component {
public:
    float timer = 0;
    float speed = 1.0f;  // largest turn per physics step, degrees
    int phase = 0;

    void fixedUpdate() override;
};

}  // namespace stepwise
