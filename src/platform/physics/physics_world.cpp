/*
 * Passes the engine's physics calls on to the Box2D backend and keeps the backend's lists of
 * bodies, colliders and joints. Components enter those lists through add and leave through remove,
 * which also tears down their Box2D objects. Adding only records the component and sets
 * structureChanged_; its Box2D objects are made later, when a step or query prepares the world.
 * Removing leaves a null in the list instead of shifting it, so loops over the lists test for null
 * until compact closes the gaps and renumbers.
 */
#include "physics/physics_world.h"

#include <algorithm>

#include "physics/box2d_world.h"
#include "physics/collider.h"
#include "physics/hinge_joint.h"
#include "physics/rigid_body.h"
#include "scene/scene_object.h"

namespace sw {

PhysicsWorld::PhysicsWorld(Vec2 gravity, const std::array<std::uint32_t, 32>& collides, Log& log)
    : impl_(std::make_unique<Box2DWorld>(gravity, collides, log)) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::physicsStep(double dt) { impl_->step(dt); }
Collider* PhysicsWorld::overlapPoint(Vec2 p, LayerMask mask) { return impl_->overlapPoint(p, mask); }
Collider* PhysicsWorld::overlapCircle(Vec2 c, float r, LayerMask mask) { return impl_->overlapCircle(c, r, mask); }
std::optional<RaycastHit> PhysicsWorld::raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask) {
    return impl_->raycast(origin, direction, distance, mask);
}
Vec2 PhysicsWorld::gravity() const { return fromB2(impl_->world().GetGravity()); }
void PhysicsWorld::setGravity(Vec2 g) {
    impl_->world().SetGravity(toB2(g));
    // Box2D applies no gravity to a sleeping body, so without this a resting body would ignore the
    // new value until something woke it.
    for (b2Body* b = impl_->world().GetBodyList(); b; b = b->GetNext()) b->SetAwake(true);
}
bool PhysicsWorld::layersCollide(int a, int b) const { return impl_->layersCollide(a, b); }
bool PhysicsWorld::queriesHitTriggers() const { return impl_->queriesHitTriggers; }
void PhysicsWorld::setQueriesHitTriggers(bool hit) { impl_->queriesHitTriggers = hit; }

Box2DWorld::Box2DWorld(Vec2 gravity, const std::array<std::uint32_t, 32>& collides, Log& log)
    : world_(toB2(gravity)), collides_(collides), log_(log) {
    world_.SetContactListener(this);
    world_.SetContactFilter(this);
    b2BodyDef def;
    // A default definition makes a static body at the origin; createJoint hinges to it when a
    // joint has no connected body.
    ground_ = world_.CreateBody(&def);
}

// The components may outlive the world (the host drops the world before the scene): they are
// told to forget it; Box2D frees its own objects with b2World.
Box2DWorld::~Box2DWorld() {
    for (RigidBody* b : bodies_)
        if (b) {
            b->world_ = nullptr;
            b->body_ = nullptr;
            b->colliders_.clear();
        }
    for (Collider* c : colliders_)
        if (c) {
            c->world_ = nullptr;
            c->fixtures_.clear();
            c->ownBody_ = nullptr;
            c->attached_ = nullptr;
        }
    for (HingeJoint* j : joints_)
        if (j) {
            j->world_ = nullptr;
            j->joint_ = nullptr;
        }
}

void Box2DWorld::add(RigidBody& body) {
    body.index_ = static_cast<int>(bodies_.size());
    bodies_.push_back(&body);
    // emplace keeps an existing entry, so with two bodies on one object the first stays the one
    // hostOf finds; remove compares the entry for the same reason.
    bodyOf_.emplace(&body.object(), &body);
    // A move asked for before this point only set moveTarget_, as movePosition had no world to
    // tell.
    if (body.moveTarget_) movers_.push_back(&body);
    watch(body.object().scene());
    structureChanged_ = true;
}

void Box2DWorld::remove(RigidBody& body) {
    // With bodies A, B, C, removing B leaves A, null, C, and C keeps index 2 until compact makes
    // it 1.
    if (body.index_ >= 0) bodies_[body.index_] = nullptr;
    body.index_ = -1;
    holes_ = true;
    if (auto it = bodyOf_.find(&body.object()); it != bodyOf_.end() && it->second == &body) bodyOf_.erase(it);
    // Joints go before the body: DestroyBody frees the joints still attached to it, which would
    // leave joint_ dangling.
    for (HingeJoint* j : joints_)
        if (j && (j->jointBody_ == &body || j->jointConnected_ == &body)) destroyJoint(*j);
    // Box2D takes the fixtures with the body; the colliders find a new home at the next step.
    for (Collider* c : body.colliders_) {
        unlistTrigger(*c);
        c->fixtures_.clear();
        c->attached_ = nullptr;
        c->built_ = false;
    }
    body.colliders_.clear();
    std::erase(massChanged_, &body);
    std::erase(movers_, &body);
    if (body.body_) world_.DestroyBody(body.body_);
    // The sleepers tree may hold fixtures that were just freed with the body.
    sleepersMade_ = false;
    body.body_ = nullptr;
    body.world_ = nullptr;
    hostsChanged_ = true;
    structureChanged_ = true;
    triggersStale_ = true;
}

void Box2DWorld::add(Collider& collider) {
    collider.id_ = nextColliderId_++;
    collider.index_ = static_cast<int>(colliders_.size());
    colliders_.push_back(&collider);
    watch(collider.object().scene());
    structureChanged_ = true;
}

void Box2DWorld::remove(Collider& collider) {
    // This comes first, while ownBody_ and attached_ still tell where the fixtures are.
    dropShapes(collider);
    std::erase(withMaterial_, &collider);
    if (collider.index_ >= 0) colliders_[collider.index_] = nullptr;
    collider.index_ = -1;
    collider.world_ = nullptr;
    holes_ = true;
}

void Box2DWorld::add(HingeJoint& joint) {
    joint.index_ = static_cast<int>(joints_.size());
    joints_.push_back(&joint);
    structureChanged_ = true;
}

void Box2DWorld::remove(HingeJoint& joint) {
    destroyJoint(joint);
    if (joint.index_ >= 0) joints_[joint.index_] = nullptr;
    joint.index_ = -1;
    joint.world_ = nullptr;
    holes_ = true;
}

void Box2DWorld::compact() {
    holes_ = false;
    std::erase(bodies_, nullptr);
    std::erase(colliders_, nullptr);
    std::erase(joints_, nullptr);
    for (std::size_t i = 0; i < bodies_.size(); ++i) bodies_[i]->index_ = static_cast<int>(i);
    for (std::size_t i = 0; i < colliders_.size(); ++i) colliders_[i]->index_ = static_cast<int>(i);
    for (std::size_t i = 0; i < joints_.size(); ++i) joints_[i]->index_ = static_cast<int>(i);
}

void Box2DWorld::step(double dt) {
    prepare(true);
    // Moves come after prepare, which builds the bodies they act on, and before Step, which runs 8
    // velocity and 3 position iterations.
    applyMoves(dt);
    world_.Step(static_cast<float>(dt), 8, 3);
    sleepersMade_ = false;  // bodies fall asleep in the step
    finishMoves();
    writeBack();
    findTriggerEntries();
    deliver();
}

}  // namespace sw
