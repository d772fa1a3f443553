/*
 * Registers colliders with the physics world and describes their outlines to it. awake adds the
 * collider to the backend, and onDestroy or the destructor takes it out. The setters store a value
 * and flag the world, without touching Box2D themselves.
 */
#include "physics/collider.h"

#include "physics/box2d_world.h"
#include "physics/physics_world.h"
#include "scene/engine.h"

namespace sw {

Collider::~Collider() {
    // world_ is null if awake never found a world, or if onDestroy or the world's own destructor
    // has already cleared it.
    if (world_) world_->backend().remove(*this);
}

void Collider::awake() {
    world_ = engine().service<PhysicsWorld>();
    if (world_) world_->backend().add(*this);
}

void Collider::onDestroy() {
    if (world_) world_->backend().remove(*this);
    world_ = nullptr;
}

void Collider::setTrigger(bool trigger) {
    isTrigger_ = trigger;
    shapeChanged();
}

void Collider::setOffset(Vec2 offset) {
    offset_ = offset;
    shapeChanged();
}

void Collider::setMaterial(std::shared_ptr<PhysicsMaterial> material) {
    material_ = std::move(material);
    // dirty_ is left alone, as the outline itself has not changed.
    if (world_) world_->backend().structureChanged();  // the next step looks at every collider
}

void Collider::shapeChanged() {
    dirty_ = true;
    if (world_) world_->backend().structureChanged();
}

ColliderShape BoxCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::box;
    s.centre = offset();
    s.size = size_;
    return s;
}

ColliderShape CircleCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::circle;
    s.centre = offset();
    s.radius = radius_;
    return s;
}

ColliderShape PolygonCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::polygon;
    // The offset is folded into the points, so centre stays unset: (0.5, 0) with offset (1, 0)
    // becomes (1.5, 0).
    for (Vec2 p : points_) s.points.push_back(p + offset());
    return s;
}

ColliderShape EdgeCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::edges;
    for (Vec2 p : points_) s.points.push_back(p + offset());
    return s;
}

}  // namespace sw
