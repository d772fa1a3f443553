#pragma once
#include "scene/component.h"

namespace stepwise {

// Breaks (destroys its object) when struck faster than 35 units per second.
class HitVelDetection : public sw::Component {
public:
    static constexpr float kBreakingSpeed = 35;
    void onCollisionEnter(const sw::Collision& collision) override;
};

}  // namespace stepwise
