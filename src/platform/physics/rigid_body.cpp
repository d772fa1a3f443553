#include "physics/rigid_body.h"

#include "physics/box2d_world.h"
#include "physics/physics_world.h"
#include "physics/shape_check.h"
#include "scene/engine.h"

namespace sw {

RigidBody::~RigidBody() {
    if (world_) world_->backend().remove(*this);
}

void RigidBody::awake() {
    world_ = engine().service<PhysicsWorld>();
    if (world_) world_->backend().add(*this);
}

void RigidBody::onDestroy() {
    if (world_) world_->backend().remove(*this);
    world_ = nullptr;
}

// Box2D works the mass out from density; ours is given, so the density-based mass data is
// scaled to it (this keeps the centre and the spread of the inertia).
void RigidBody::applyMass() {
    if (!body_ || body_->GetType() != b2_dynamicBody) return;
    body_->ResetMassData();
    b2MassData m;
    body_->GetMassData(&m);
    if (m.mass > 0) m.I *= mass_ / m.mass;
    m.mass = mass_;
    body_->SetMassData(&m);
}

void RigidBody::setBodyType(BodyType type) {
    bodyType_ = type;
    if (!body_) return;
    body_->SetType(toB2(type));
    if (type == BodyType::Kinematic) {
        body_->SetLinearVelocity({0, 0});
        body_->SetAngularVelocity(0);
    }
    applyMass();
}

void RigidBody::setMass(float mass) {
    if (!(mass >= kMinMass && mass <= kMaxMass)) return;
    mass_ = mass;
    applyMass();
}

void RigidBody::setGravityScale(float scale) {
    scale = bounded(scale, kMaxGravityScale);
    gravityScale_ = scale;
    if (!body_) return;
    body_->SetGravityScale(scale);
    body_->SetAwake(true);
}

void RigidBody::setFixedRotation(bool fixed) {
    fixedRotation_ = fixed;
    if (!body_) return;
    body_->SetFixedRotation(fixed);  // this resets the mass from density
    applyMass();
}

Vec2 RigidBody::velocity() const { return body_ ? fromB2(body_->GetLinearVelocity()) : velocity_; }

void RigidBody::setVelocity(Vec2 v) {
    v = bounded(v, kMaxSpeed);
    velocity_ = v;
    if (body_) body_->SetLinearVelocity(toB2(v));
}

float RigidBody::angularVelocity() const {
    if (fixedRotation_) return 0;
    return body_ ? body_->GetAngularVelocity() * kRadToDeg : angularVelocity_;
}

void RigidBody::setAngularVelocity(float degreesPerSecond) {
    if (fixedRotation_) return;  // Box2D would turn a fixed body at a set speed
    degreesPerSecond = bounded(degreesPerSecond, kMaxAngularSpeed);
    angularVelocity_ = degreesPerSecond;
    if (body_) body_->SetAngularVelocity(degreesPerSecond * kDegToRad);
}

void RigidBody::addForce(Vec2 force, ForceMode mode) {
    // A force past any speed the world allows, times a heavy mass, is still finite.
    force = bounded(force, kMaxSpeed * kMaxMass);
    if (!body_) {
        (mode == ForceMode::Force ? pendingForce_ : pendingImpulse_) =
            (mode == ForceMode::Force ? pendingForce_ : pendingImpulse_) + force;
        return;
    }
    // Box2D keeps forces until the end of its next step.
    if (mode == ForceMode::Force) body_->ApplyForceToCenter(toB2(force), true);
    else body_->ApplyLinearImpulseToCenter(toB2(force), true);
}

void RigidBody::movePosition(Vec2 worldPosition) {
    if (!moveTarget_ && world_) world_->backend().moveRequested(*this);
    moveTarget_ = worldPosition;
}

bool RigidBody::isAwake() const { return body_ && body_->IsAwake(); }

Vec2 RigidBody::position() const { return body_ ? fromB2(body_->GetPosition()) : transform().position().xy(); }

}  // namespace sw
