#pragma once
#include <vector>

#include "render/world_drawable.h"
#include "scene/assets.h"
#include "scene/component.h"
#include "scene/math.h"

namespace sw {

// A one-shot puff for effect templates (dust, sparks, blood): it throws its particles at
// start, moves and fades them itself, and removes its object once the last one is gone.
// The quality level's particle share scales how many are thrown.
class ParticleBurst : public Component, public WorldDrawable {
public:
    int count = 20;
    float speed = 3;        // world units per second, at most; each particle gets 50–100 %
    float life = 0.6f;      // seconds, at most; each particle gets 75–100 %
    float spread = 360;     // degrees around the object's up direction
    float size = 0.15f;     // world units
    float gravity = 0;      // world units per second², pulling down
    Color color{1, 1, 1, 1};     // at birth
    Color endColor{1, 1, 1, 0};  // at death; the colour runs between the two
    Sprite sprite{"particle.svg"};
    int order = 0;
    bool overUi = false;  // drawn over the canvas (the win confetti over the completion panel)

    void start() override;
    void update() override;

    int drawOrder() const override { return order; }
    bool aboveUi() const override { return overUi; }
    void draw(const WorldView& view, DrawList& out) const override;

    int aliveCount() const { return static_cast<int>(particles_.size()); }

private:
    struct Particle {
        Vec2 position, velocity;
        float age = 0, life = 1;
    };
    void finish();
    std::vector<Particle> particles_;
    bool finished_ = false;
};

}  // namespace sw
