#pragma once
#include "scene/component.h"

namespace stepwise {

// Removes the cloud that carries it 0.8 s of game time after it appeared.
class DestroyCloud : public sw::Component {
public:
    static constexpr double kLife = 0.8;
    void start() override;
    void DestroyIt();
};

// The same with a shorter life, 0.5 s.
class DestroyCloud_m : public sw::Component {
public:
    static constexpr double kLife = 0.5;
    void start() override;
    void DestroyIt();
};

// Spawns one cloud when its scene starts, where the cloud template itself stands.
class Instantiation : public sw::Component {
public:
    void start() override;
};

}  // namespace stepwise
