#pragma once
#include "scene/component.h"

namespace stepwise {

// Spins its object at a constant rate; a negative speed spins clockwise.
class Rotating : public sw::Component {
public:
    float speed = 0;  // degrees per second

    void update() override;
};

}  // namespace stepwise
