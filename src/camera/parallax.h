#pragma once
#include "scene/component.h"

namespace stepwise {

// Scrolls its object to the left and jumps it back to StartX once it has come down to endX,
// so that a strip made of repeats scrolls without end.
class Parallax : public sw::Component {
public:
    float speed = 0;
    float endX = 0;
    float StartX = 0;

    void update() override;
};

}  // namespace stepwise
