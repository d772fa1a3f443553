#pragma once
// Private to src/platform/physics: the Box2D side of the PhysicsWorld.
#include <box2d/box2d.h>

#include <array>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "physics/physics_types.h"
#include "physics/rigid_body.h"
#include "scene/assets.h"

namespace sw {

class Log;
class Collider;
class HingeJoint;
class Scene;
class SceneObject;

inline b2Vec2 toB2(Vec2 v) { return {v.x, v.y}; }
inline Vec2 fromB2(const b2Vec2& v) { return {v.x, v.y}; }
inline b2BodyType toB2(BodyType t) {
    switch (t) {
        case BodyType::Kinematic: return b2_kinematicBody;
        case BodyType::Static: return b2_staticBody;
        default: return b2_dynamicBody;
    }
}
inline Collider* colliderOf(const b2Fixture* f) {
    return reinterpret_cast<Collider*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

// A Box2D area query as a lambda: return false to stop.
template <class F>
struct QueryFn : b2QueryCallback {
    explicit QueryFn(F f) : fn(std::move(f)) {}
    bool ReportFixture(b2Fixture* fixture) override { return fn(fixture); }
    F fn;
};

// A few chosen shapes of the world in a tree of their own, made again when they may have
// changed: an area query among them does not visit every shape of a crowded place.
class FixtureTree {
public:
    void clear() {
        for (std::int32_t proxy : proxies_) tree_.DestroyProxy(proxy);
        proxies_.clear();
    }
    // With Box2D's own margin, so that a query finds what the world's query would.
    void add(b2Fixture* f) {
        const b2Vec2 margin(b2_aabbExtension, b2_aabbExtension);
        for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) {
            b2AABB box;
            f->GetShape()->ComputeAABB(&box, f->GetBody()->GetTransform(), i);
            box.lowerBound -= margin;
            box.upperBound += margin;
            proxies_.push_back(tree_.CreateProxy(box, f));
        }
    }
    bool empty() const { return proxies_.empty(); }
    void query(b2QueryCallback& callback, const b2AABB& box) const {
        Adapter a{tree_, callback};
        tree_.Query(&a, box);
    }

private:
    struct Adapter {
        const b2DynamicTree& tree;
        b2QueryCallback& callback;
        bool QueryCallback(std::int32_t proxy) {
            return callback.ReportFixture(static_cast<b2Fixture*>(tree.GetUserData(proxy)));
        }
    };
    b2DynamicTree tree_;
    std::vector<std::int32_t> proxies_;
};

class Box2DWorld : public b2ContactListener, public b2ContactFilter {
public:
    Box2DWorld(Vec2 gravity, const std::array<std::uint32_t, 32>& collides, Log& log);
    ~Box2DWorld() override;

    void add(RigidBody& body);
    void remove(RigidBody& body);
    void add(Collider& collider);
    void remove(Collider& collider);
    void add(HingeJoint& joint);
    void remove(HingeJoint& joint);
    void structureChanged() { structureChanged_ = true; }
    void moveRequested(RigidBody& body) { movers_.push_back(&body); }
    void remake(HingeJoint& joint) {
        destroyJoint(joint);
        structureChanged_ = true;
    }

    void step(double dt);
    Collider* overlapPoint(Vec2 point, LayerMask mask);
    Collider* overlapCircle(Vec2 centre, float radius, LayerMask mask);
    std::optional<RaycastHit> raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask);

    b2World& world() { return world_; }
    bool layersCollide(int a, int b) const {
        return a >= 0 && a < 32 && b >= 0 && b < 32 && ((collides_[a] >> b) & 1u);
    }
    bool queriesHitTriggers = true;

private:
    struct ContactEvent {
        Collider* a;
        Collider* b;
        Vec2 point, velocityA, velocityB;
    };
    struct TriggerEvent {
        Collider* trigger;
        Collider* other;
    };

    // Box2D calls these inside Step: they only record.
    void BeginContact(b2Contact* contact) override;
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;

    // world_sync.cpp: the passes before and after Box2D's step.
    void prepare(bool pushTransforms);
    void syncBodies(bool push);
    void syncColliders(bool push);
    void syncJoints();
    void watch(const Scene* scene);
    std::uint64_t changeCount() const;
    bool bodyBelow(const SceneObject& object) const;
    void applyMoves(double dt);
    void finishMoves();
    void writeBack();
    void compact();

    // world_build.cpp: making and dropping Box2D objects.
    void createBody(RigidBody& body);
    void applyPendingForces(RigidBody& body);
    void buildCollider(Collider& collider);
    void dropShapes(Collider& collider);
    void moveOwnBody(Collider& collider);
    void applySurface(Collider& collider);
    void wakeAround(b2Body* body);
    void createJoint(HingeJoint& joint, RigidBody& own, RigidBody* other);
    void destroyJoint(HingeJoint& joint);
    RigidBody* hostOf(const SceneObject& object) const;
    // A world position held inside the bounds Box2D handles; the first one held is logged.
    Vec2 placeInWorld(const SceneObject& object, Vec2 position);

    // world_contacts.cpp
    void findTriggerEntries();
    void findHeardColliders();
    void markMoved(RigidBody& body);
    void markMoved(Collider& collider);
    void listTrigger(Collider& collider);
    void unlistTrigger(Collider& collider);
    void deliver();
    bool acceptForQuery(const b2Fixture* fixture, LayerMask mask) const;

    b2World world_;
    std::array<std::uint32_t, 32> collides_;
    Log& log_;
    b2Body* ground_ = nullptr;  // the other end of hinges pinned to the world

    // Creation order, with holes (nullptr) until the next compaction.
    std::vector<RigidBody*> bodies_;
    std::vector<Collider*> colliders_;
    std::vector<HingeJoint*> joints_;
    std::unordered_map<const SceneObject*, RigidBody*> bodyOf_;
    std::vector<RigidBody*> massChanged_;
    std::vector<RigidBody*> moving_, written_;
    std::vector<RigidBody*> movers_;  // bodies with a move for the next step
    // The scene's change count as of the last push: while it stands and nothing was built or
    // dropped, no transform, layer or enabled flag can differ from what Box2D holds, and the
    // passes over every body and collider are left out. Shared materials are the exception
    // (code may change one in place): the colliders holding one are looked at every step.
    const Scene* scene_ = nullptr;
    bool mixedScenes_ = false;
    std::uint64_t seenChanges_ = 0;
    bool rescan_ = true;
    std::vector<Collider*> withMaterial_;
    bool structureChanged_ = true;
    bool reportedOutside_ = false;
    bool hostsChanged_ = false;
    bool holes_ = false;
    std::uint32_t nextColliderId_ = 1;

    std::vector<ContactEvent> contacts_;
    std::vector<TriggerEvent> entered_;
    std::unordered_set<std::uint64_t> touching_, nowTouching_;  // trigger pairs by collider ids
    // Triggers in the world; colliders that moved in this step; whether shapes came, went or
    // changed layer since the last trigger pass (then every trigger is tested again).
    std::vector<Collider*> triggers_, moved_;
    // The shapes of the heard colliders, made again each pass: a trigger nobody on its side
    // hears looks only among them, so a pile of copies that hear nothing costs no pairs.
    FixtureTree heardShapes_;
    // The shapes of sleeping bodies, made at the first wake-up of a pass: a static shape that
    // moves or appears wakes what sleeps where it is (bodies fall asleep only in a step).
    FixtureTree sleepers_;
    bool sleepersMade_ = false;
    bool triggersStale_ = true;
    std::uint64_t pass_ = 1;
};

}  // namespace sw
