#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "physics/physics_types.h"
#include "physics/register_physics.h"
#include "scene/component.h"
#include "scene/math.h"

class b2Body;
class b2Fixture;

namespace sw {

class PhysicsWorld;
class Box2DWorld;
class RigidBody;

// A shape in its object's own space, before scale and placement on a body.
struct ColliderShape {
    enum class Kind { box, circle, polygon, edges };
    Kind kind = Kind::box;
    Vec2 centre;               // box, circle
    Vec2 size;                 // box
    float radius = 0;          // circle
    std::vector<Vec2> points;  // polygon, edges (offset included)
};

// The shape of an object for contacts and queries. It belongs to the nearest RigidBody on its
// object or an ancestor; without one it is static and follows its object when code moves it.
// Its layer is its object's layer. Changes to the shape apply at the next physics step.
class Collider : public Component {
public:
    ~Collider() override;
    void awake() override;
    void onDestroy() override;

    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool trigger);
    Vec2 offset() const { return offset_; }
    void setOffset(Vec2 offset);

    // nullptr: the default surface (friction 0.4, no bounce).
    const std::shared_ptr<PhysicsMaterial>& material() const { return material_; }
    void setMaterial(std::shared_ptr<PhysicsMaterial> material);
    PhysicsMaterial surface() const { return material_ ? *material_ : PhysicsMaterial{}; }

    // The body this collider is a shape of; nullptr for a bodiless (static) collider.
    RigidBody* attachedRigidBody() const { return attached_; }
    // Whether the collider is in the world now (active, enabled and a valid shape).
    bool inWorld() const { return !fixtures_.empty(); }

    virtual ColliderShape shape() const = 0;

protected:
    void shapeChanged();

private:
    friend class Box2DWorld;
    friend void registerPhysicsTypes(TypeRegistry&);

    bool isTrigger_ = false;
    Vec2 offset_;
    std::shared_ptr<PhysicsMaterial> material_;

    PhysicsWorld* world_ = nullptr;
    std::vector<b2Fixture*> fixtures_;
    b2Body* ownBody_ = nullptr;        // the static body of a bodiless collider
    RigidBody* attached_ = nullptr;
    bool built_ = false;               // shapes made for the current state (maybe none, if invalid)
    bool dirty_ = true;
    std::uint64_t syncedVersion_ = 0;  // bodiless: its version; on a child: relative to the body's
    Vec3 builtScale_{1, 1, 1};
    int layer_ = 0;
    PhysicsMaterial applied_;
    std::uint32_t id_ = 0;
    int index_ = -1;
    // The trigger pass: what this trigger overlapped at its last test, and the passes in which
    // it (or, for a trigger, something near it) moved.
    std::vector<Collider*> partners_;
    std::uint64_t movedPass_ = 0, nearMovePass_ = 0;
    bool listedTrigger_ = false;
    // Whether a trigger call on this collider may reach a component that acts on it, and the
    // pass in which it started to.
    bool heard_ = false, heardKnown_ = false;
    std::uint64_t heardSince_ = 0;
};

class BoxCollider : public Collider {
public:
    Vec2 size() const { return size_; }
    void setSize(Vec2 size) { size_ = size; shapeChanged(); }
    ColliderShape shape() const override;

private:
    friend void registerPhysicsTypes(TypeRegistry&);
    Vec2 size_{1, 1};
};

class CircleCollider : public Collider {
public:
    float radius() const { return radius_; }
    void setRadius(float radius) { radius_ = radius; shapeChanged(); }
    ColliderShape shape() const override;

private:
    friend void registerPhysicsTypes(TypeRegistry&);
    float radius_ = 0.5f;
};

// A convex outline of 3 to 8 points.
class PolygonCollider : public Collider {
public:
    const std::vector<Vec2>& points() const { return points_; }
    void setPoints(std::vector<Vec2> points) { points_ = std::move(points); shapeChanged(); }
    ColliderShape shape() const override;

private:
    friend void registerPhysicsTypes(TypeRegistry&);
    std::vector<Vec2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

// An open line of segments, solid from both sides.
class EdgeCollider : public Collider {
public:
    const std::vector<Vec2>& points() const { return points_; }
    void setPoints(std::vector<Vec2> points) { points_ = std::move(points); shapeChanged(); }
    ColliderShape shape() const override;

private:
    friend void registerPhysicsTypes(TypeRegistry&);
    std::vector<Vec2> points_{{-0.5f, 0}, {0.5f, 0}};
};

}  // namespace sw
