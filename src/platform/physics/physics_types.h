#pragma once
#include "scene/math.h"

namespace sw {

class Collider;
class SceneObject;

// What a collision call hears. relativeVelocity is the other body's velocity minus this one's
// at the contact point, taken before the impact resolves (its length is the closing speed).
struct Collision {
    Collider* collider = nullptr;  // the other collider
    SceneObject* other = nullptr;  // the other collider's object
    Vec2 relativeVelocity;
    Vec2 point;                    // world point of the contact
};

struct RaycastHit {
    Collider* collider = nullptr;
    Vec2 point;
    float distance = 0;
    Vec2 normal;
};

// Force: a continuous force over the next physics step. Impulse: a change of momentum at once.
enum class ForceMode { Force, Impulse };

// Surface of a collider. Shared: every collider holding it follows changes at the next step.
struct PhysicsMaterial {
    float friction = 0.4f;
    float bounciness = 0;
    friend bool operator==(const PhysicsMaterial&, const PhysicsMaterial&) = default;
};

}  // namespace sw
