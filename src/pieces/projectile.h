#pragma once
#include "scene/assets.h"
#include "scene/component.h"

namespace stepwise {

// What both laser bolts share: the probe across the flight path and the hit on the walker.
struct BoltFlight {
    float speed = 0;     // world units per second
    float lifeTime = 0;  // seconds
    float distance = 0;  // length of the probe, along the bolt's own up
    sw::LayerMask whatIsSolid;
};

// A laser bolt that flies along its own -x.
class projectile : public sw::Component, public BoltFlight {
public:
    void start() override;
    void update() override;
    void DestroyProjectile();
};

// A laser bolt that flies along its own +x.
class ProjectileRight : public sw::Component, public BoltFlight {
public:
    void start() override;
    void update() override;
    void DestroyProjectile();
};

// One frame of a bolt: probe, hit, move by direction × speed × frame time along its own x.
// Returns false when the bolt hit something and is gone.
bool flyBolt(sw::Component& bolt, const BoltFlight& flight, float direction);

}  // namespace stepwise
