#pragma once
#include "physics/register_physics.h"
#include "scene/component.h"
#include "scene/math.h"
#include "scene/ref.h"

class b2RevoluteJoint;

namespace sw {

class PhysicsWorld;
class Box2DWorld;
class RigidBody;

// Pins its object's RigidBody to another body or to a point of the world, free to turn about
// the pin, optionally within limits and driven by a motor. Angles are the body's turn relative
// to the connected one since the joint was made, in degrees, counter-clockwise.
class HingeJoint : public Component {
public:
    ~HingeJoint() override;
    void awake() override;
    void onDestroy() override;

    // Changing the ends remakes the joint at the next physics step.
    RigidBody* connectedBody() const { return connectedBody_.get(); }
    void setConnectedBody(RigidBody* body);  // nullptr: pinned to the world
    Vec2 anchor() const { return anchor_; }
    void setAnchor(Vec2 anchor);
    Vec2 connectedAnchor() const { return connectedAnchor_; }
    void setConnectedAnchor(Vec2 anchor);  // and no automatic placement any more

    bool useLimits() const { return useLimits_; }
    float lowerAngle() const { return lowerAngle_; }
    float upperAngle() const { return upperAngle_; }
    void setLimits(bool use, float lowerDegrees, float upperDegrees);

    bool useMotor() const { return useMotor_; }
    float motorSpeed() const { return motorSpeed_; }  // degrees per second
    float maxMotorTorque() const { return maxMotorTorque_; }
    void setMotor(bool use, float degreesPerSecond, float maxTorque);

    bool connected() const { return joint_ != nullptr; }
    float angle() const;  // degrees
    float speed() const;  // degrees per second

private:
    friend class Box2DWorld;
    friend void registerPhysicsTypes(TypeRegistry&);
    void applySettings();
    void remake();

    Ref<RigidBody> connectedBody_;
    Vec2 anchor_;                  // in the object's own space
    Vec2 connectedAnchor_;         // in the connected object's space, or the world's without one
    bool autoConnectedAnchor_ = true;  // put the connected anchor where the anchor is at the start
    bool useLimits_ = false;
    float lowerAngle_ = 0, upperAngle_ = 0;
    bool useMotor_ = false;
    float motorSpeed_ = 0;
    float maxMotorTorque_ = 10000;

    PhysicsWorld* world_ = nullptr;
    b2RevoluteJoint* joint_ = nullptr;
    RigidBody* jointBody_ = nullptr;       // the bodies the Box2D joint was made with
    RigidBody* jointConnected_ = nullptr;
    bool anchorPlaced_ = false;            // the automatic connected anchor is set once
    bool reportedProblem_ = false;
    int index_ = -1;
};

}  // namespace sw
