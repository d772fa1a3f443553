#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "physics/physics_types.h"
#include "physics/register_physics.h"
#include "scene/component.h"
#include "scene/math.h"

class b2Body;

namespace sw {

class PhysicsWorld;
class Box2DWorld;
class Collider;

enum class BodyType { Dynamic, Kinematic, Static };

// A Box2D body for its object. Colliders on the object and on children without a body of
// their own become its shapes. Values set before the body exists (in the scene file or right
// after a spawn) are applied when the world builds it at the next physics step.
class RigidBody : public Component {
public:
    ~RigidBody() override;
    void awake() override;
    void onDestroy() override;

    BodyType bodyType() const { return bodyType_; }
    void setBodyType(BodyType type);
    bool isKinematic() const { return bodyType_ == BodyType::Kinematic; }
    // Switching to kinematic stops the body; switching back lets it fall from rest.
    void setKinematic(bool kinematic) { setBodyType(kinematic ? BodyType::Kinematic : BodyType::Dynamic); }

    float mass() const { return mass_; }
    void setMass(float mass);
    float gravityScale() const { return gravityScale_; }
    void setGravityScale(float scale);
    bool fixedRotation() const { return fixedRotation_; }
    void setFixedRotation(bool fixed);

    Vec2 velocity() const;
    void setVelocity(Vec2 v);
    float angularVelocity() const;  // degrees per second, counter-clockwise
    void setAngularVelocity(float degreesPerSecond);

    void addForce(Vec2 force, ForceMode mode = ForceMode::Force);
    // Kinematic and dynamic bodies sweep there over the next step, pushing what is in the
    // way; the velocity the body had is kept afterwards.
    void movePosition(Vec2 worldPosition);

    bool isAwake() const;
    // The body's place as Box2D holds it (the transform follows after each step).
    Vec2 position() const;

private:
    friend class Box2DWorld;
    friend void registerPhysicsTypes(TypeRegistry&);
    void applyMass();

    BodyType bodyType_ = BodyType::Dynamic;
    float mass_ = 1;
    float gravityScale_ = 1;
    bool fixedRotation_ = false;
    Vec2 velocity_;             // before the body exists
    float angularVelocity_ = 0;  // degrees per second, before the body exists

    PhysicsWorld* world_ = nullptr;
    b2Body* body_ = nullptr;
    std::vector<Collider*> colliders_;        // the shapes on this body
    std::uint64_t syncedVersion_ = 0;         // transform version the body last matched
    Vec3 builtScale_{1, 1, 1};                // lossy scale the shapes were built at
    std::optional<Vec2> moveTarget_;
    Vec2 keptVelocity_;                       // restored after a move
    Vec2 pendingForce_, pendingImpulse_;
    bool wasAwake_ = false;                   // at the last write-back
    int index_ = -1;
};

}  // namespace sw
