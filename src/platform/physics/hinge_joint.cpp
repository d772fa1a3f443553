/*
 * Keeps a hinge's settings and passes them on to its Box2D joint while there is one. Changing an
 * end or an anchor drops the joint to be made again, whereas limits and motor are applied to the
 * live joint. Without a joint, angle and speed read 0.
 */
#include "physics/hinge_joint.h"

#include <algorithm>

#include "physics/box2d_world.h"
#include "physics/physics_world.h"
#include "scene/engine.h"

namespace sw {

HingeJoint::~HingeJoint() {
    if (world_) world_->backend().remove(*this);
}

void HingeJoint::awake() {
    world_ = engine().service<PhysicsWorld>();
    if (world_) world_->backend().add(*this);
}

void HingeJoint::onDestroy() {
    if (world_) world_->backend().remove(*this);
    world_ = nullptr;
}

void HingeJoint::setConnectedBody(RigidBody* body) {
    connectedBody_.reset(body);
    remake();
}

void HingeJoint::setAnchor(Vec2 anchor) {
    anchor_ = anchor;
    remake();
}

void HingeJoint::setConnectedAnchor(Vec2 anchor) {
    connectedAnchor_ = anchor;
    autoConnectedAnchor_ = false;
    remake();
}

void HingeJoint::remake() {
    // Lets the automatic connected anchor be worked out afresh for the new ends.
    anchorPlaced_ = false;
    if (world_) world_->backend().remake(*this);
}

void HingeJoint::setLimits(bool use, float lowerDegrees, float upperDegrees) {
    useLimits_ = use;
    lowerAngle_ = lowerDegrees;
    upperAngle_ = upperDegrees;
    applySettings();
}

void HingeJoint::setMotor(bool use, float degreesPerSecond, float maxTorque) {
    useMotor_ = use;
    motorSpeed_ = degreesPerSecond;
    // A negative torque is stored as 0.
    maxMotorTorque_ = std::max(0.0f, maxTorque);
    applySettings();
}

void HingeJoint::applySettings() {
    if (!joint_) return;
    // Box2D aborts on a lower limit above the upper one.
    const float lower = std::min(lowerAngle_, upperAngle_), upper = std::max(lowerAngle_, upperAngle_);
    joint_->SetLimits(lower * kDegToRad, upper * kDegToRad);
    joint_->EnableLimit(useLimits_);
    joint_->SetMotorSpeed(motorSpeed_ * kDegToRad);
    joint_->SetMaxMotorTorque(maxMotorTorque_);
    joint_->EnableMotor(useMotor_);
    // Box2D does not simulate sleeping bodies, so both ends are woken to feel the new settings.
    joint_->GetBodyA()->SetAwake(true);
    joint_->GetBodyB()->SetAwake(true);
}

float HingeJoint::angle() const { return joint_ ? joint_->GetJointAngle() * kRadToDeg : 0; }
float HingeJoint::speed() const { return joint_ ? joint_->GetJointSpeed() * kRadToDeg : 0; }

}  // namespace sw
