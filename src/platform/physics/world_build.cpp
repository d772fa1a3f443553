// Making and dropping the Box2D objects of the components.
#include <algorithm>
#include <cmath>
#include <variant>

#include "core/log.h"
#include "physics/box2d_world.h"
#include "physics/collider.h"
#include "physics/hinge_joint.h"
#include "physics/rigid_body.h"
#include "physics/shape_check.h"
#include "scene/scene_object.h"

namespace sw {

namespace {

// Where a collider's own points land in its body's frame. On the body's own object only the
// scale applies; a child's points go through its transform chain into the body's frame.
struct Placement {
    const Transform& collider;
    // Also true for a collider with no host, which gets a body of its own at its own transform.
    bool onBodyObject;
    // Position and rotation of the host are read only for a child collider; otherwise they stay
    // zero.
    Vec2 bodyPosition;
    float bodyRotation = 0;  // degrees
    Vec3 scale;

    Vec2 point(Vec2 p) const {
        // The body's rotation is left out because Box2D applies it: (1, 0) at scale (2, 1) is (2,
        // 0) however the object is turned. The sign of the scale is kept, so a negative scale
        // mirrors the point.
        if (onBodyObject) return {p.x * scale.x, p.y * scale.y};
        const Vec3 w = collider.transformPoint({p.x, p.y, 0});
        // With the body at (10, 0) turned 90 degrees, the world point (10, 2) is (0, 2) away and
        // turns back to (2, 0). The result stays in world units, since a Box2D body has no scale.
        return rotate(w.xy() - bodyPosition, -bodyRotation);
    }
    // Only the turn relative to the body, in radians: a child at 120 degrees on a body at 90 gives
    // 30 degrees, about 0.52.
    float angle() const { return onBodyObject ? 0.0f : (collider.rotation() - bodyRotation) * kDegToRad; }
    Vec2 absScale() const { return {std::abs(scale.x), std::abs(scale.y)}; }
};

using AnyShape = std::variant<b2PolygonShape, b2CircleShape, b2EdgeShape>;

// Checks the placed shape; gives Box2D shapes only if all of it is valid.
std::string makeShapes(const ColliderShape& s, const Placement& at, std::vector<AnyShape>& out) {
    // Sizes take the scale without its sign, so a mirrored object does not get a negative width or
    // radius.
    const Vec2 k = at.absScale();
    // Polygons and edges have no separate centre to test; their placed points go through their own
    // checks below.
    if (s.kind == ColliderShape::Kind::box || s.kind == ColliderShape::Kind::circle)
        if (auto problem = checkOffset(at.point(s.centre)); !problem.empty()) return problem;
    switch (s.kind) {
        case ColliderShape::Kind::box: {
            const Vec2 size{s.size.x * k.x, s.size.y * k.y};
            if (auto problem = checkBoxSize(size); !problem.empty()) return problem;
            b2PolygonShape box;
            // SetAsBox takes half sizes: a width of 3 at scale 2 is 6, passed as 3.
            box.SetAsBox(size.x / 2, size.y / 2, toB2(at.point(s.centre)), at.angle());
            out.emplace_back(box);
            return "";
        }
        case ColliderShape::Kind::circle: {
            // A Box2D circle cannot become an ellipse, so the larger axis decides: radius 0.5 at
            // scale (2, 3) gives 1.5.
            const float r = s.radius * std::max(k.x, k.y);
            if (auto problem = checkRadius(r); !problem.empty()) return problem;
            b2CircleShape circle;
            circle.m_p = toB2(at.point(s.centre));
            circle.m_radius = r;
            out.emplace_back(circle);
            return "";
        }
        case ColliderShape::Kind::polygon: {
            // The points are placed before they are checked, because scale can spoil an outline
            // that was valid as written.
            std::vector<Vec2> placed;
            for (Vec2 p : s.points) placed.push_back(at.point(p));
            if (auto problem = checkPolygon(placed); !problem.empty()) return problem;
            std::vector<b2Vec2> points;
            for (Vec2 p : placed) points.push_back(toB2(p));
            b2PolygonShape polygon;
            polygon.Set(points.data(), static_cast<int32>(points.size()));
            out.emplace_back(polygon);
            return "";
        }
        case ColliderShape::Kind::edges: {
            std::vector<Vec2> placed;
            for (Vec2 p : s.points) placed.push_back(at.point(p));
            if (auto problem = checkEdgePoints(placed); !problem.empty()) return problem;
            // Separate two-sided edges: Box2D's chains collide from one side only.
            for (std::size_t i = 0; i + 1 < placed.size(); ++i) {
                // Four points give three edges; the line closes only if the last point repeats the
                // first.
                b2EdgeShape edge;
                edge.SetTwoSided(toB2(placed[i]), toB2(placed[i + 1]));
                out.emplace_back(edge);
            }
            return "";
        }
    }
    return "";
}

}  // namespace

Vec2 Box2DWorld::placeInWorld(const SceneObject& object, Vec2 position) {
    const Vec2 held = bounded(position, kMaxCoordinate);
    // Written as a negated equality so that a NaN, which equals nothing, is reported too. The flag
    // belongs to the world, so after the first report other objects are held silently.
    if (!(held == position) && !reportedOutside_) {
        reportedOutside_ = true;  // once: a runaway object would say it every step
        log_.error(object.path() + ": the position is outside the physics world (at most " +
                   std::to_string(static_cast<int>(kMaxCoordinate)) + " units from the centre); it is held at its edge");
    }
    return held;
}

RigidBody* Box2DWorld::hostOf(const SceneObject& object) const {
    // The search starts at the object itself, so the nearest body up the chain wins. Bodies count
    // from the moment they are added, even before their Box2D body is built.
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (auto it = bodyOf_.find(&t->object()); it != bodyOf_.end()) return it->second;
    return nullptr;
}

// Hands the values stored on the component to a new Box2D body. It has no shapes yet, so its mass
// is left to massChanged_, and pending forces wait for applyPendingForces.
void Box2DWorld::createBody(RigidBody& rb) {
    const Transform& t = rb.transform();
    const Vec3 p = t.position();
    b2BodyDef def;
    def.type = toB2(rb.bodyType_);
    def.position = toB2(placeInWorld(rb.object(), p.xy()));
    def.angle = bounded(t.rotation(), 1e6f) * kDegToRad;
    def.linearVelocity = toB2(bounded(rb.velocity_, kMaxSpeed));
    // Box2D would turn even a body of fixed rotation if it were given a speed.
    def.angularVelocity = rb.fixedRotation_ ? 0.0f : bounded(rb.angularVelocity_, kMaxAngularSpeed) * kDegToRad;
    def.gravityScale = bounded(rb.gravityScale_, kMaxGravityScale);
    def.fixedRotation = rb.fixedRotation_;
    def.enabled = rb.isActiveAndEnabled();
    rb.body_ = world_.CreateBody(&def);
    // Records the transform the body was just placed from, so that it counts as already in step
    // with it.
    rb.syncedVersion_ = t.version();
    rb.builtScale_ = t.lossyScale();
    massChanged_.push_back(&rb);
    hostsChanged_ = true;  // colliders on this object or below move onto it
}

// Needs the body built and its mass set, as an impulse changes the velocity at once by impulse
// over mass: 10 on a mass of 2 adds 5 units per second. Zero values are skipped because either
// call would wake the body. Clearing both afterwards keeps them from being applied twice.
void Box2DWorld::applyPendingForces(RigidBody& rb) {
    if (rb.pendingForce_ != Vec2{}) rb.body_->ApplyForceToCenter(toB2(rb.pendingForce_), true);
    if (rb.pendingImpulse_ != Vec2{}) rb.body_->ApplyLinearImpulseToCenter(toB2(rb.pendingImpulse_), true);
    rb.pendingForce_ = rb.pendingImpulse_ = {};
}

// Undoes buildCollider and may be called on a collider that was never built. A collider's own body
// takes its fixtures with it; on a shared body they are destroyed one by one so the other
// colliders stay.
void Box2DWorld::dropShapes(Collider& c) {
    if (c.ownBody_) {
        world_.DestroyBody(c.ownBody_);
        c.ownBody_ = nullptr;
    } else if (c.attached_ && c.attached_->body_) {
        for (b2Fixture* f : c.fixtures_) c.attached_->body_->DestroyFixture(f);
        // The sleepers tree may still point at the destroyed fixtures. Own bodies are static and
        // never enter it, so the branch above needs no reset.
        sleepersMade_ = false;
        std::erase(c.attached_->colliders_, &c);
        // DestroyFixture resets the body's mass from density, so the given mass has to be applied
        // again.
        massChanged_.push_back(c.attached_);
    }
    unlistTrigger(c);
    c.fixtures_.clear();
    c.attached_ = nullptr;
    c.built_ = false;
    triggersStale_ = true;
}

void Box2DWorld::buildCollider(Collider& c) {
    dropShapes(c);
    // Set before the shape is checked, so a collider left out for a bad shape counts as built too.
    c.built_ = true;
    c.dirty_ = false;
    c.layer_ = c.object().layer();
    c.applied_ = c.surface();
    const Transform& t = c.transform();
    c.builtScale_ = t.lossyScale();
    RigidBody* host = hostOf(c.object());
    // Fixtures need a body to sit on, so a host not built yet is built here.
    if (host && !host->body_) createBody(*host);

    const bool onBodyObject = !host || &host->object() == &c.object();
    Placement at{t, onBodyObject, {}, 0, c.builtScale_};
    if (!onBodyObject) {
        at.bodyPosition = host->transform().position().xy();
        at.bodyRotation = host->transform().rotation();
    }
    std::vector<AnyShape> shapes;
    const std::string problem = makeShapes(c.shape(), at, shapes);
    if (!problem.empty()) {
        log_.error(c.object().path() + ": " + c.typeName() + ": " + problem + "; the collider is left out");
        return;
    }

    b2Body* body = nullptr;
    if (host) {
        body = host->body_;
        c.attached_ = host;
        host->colliders_.push_back(&c);
        massChanged_.push_back(host);
        // The difference of the versions, not the collider's own: 7 against 5 gives 2, and still 2
        // if both rise by one, but 3 if only the collider's rises. On the body's own object it is
        // 0.
        c.syncedVersion_ = t.version() - host->transform().version();
    } else {
        b2BodyDef def;
        const Vec3 p = t.position();
        def.position = toB2(placeInWorld(c.object(), p.xy()));
        def.angle = bounded(t.rotation(), 1e6f) * kDegToRad;
        body = c.ownBody_ = world_.CreateBody(&def);
        c.syncedVersion_ = t.version();
    }
    b2FixtureDef fd;
    // The same density for all shapes makes them weigh by area; applyMass then scales the total to
    // the mass that was set.
    fd.density = 1;
    fd.friction = c.applied_.friction;
    fd.restitution = c.applied_.bounciness;
    fd.isSensor = c.isTrigger_;
    // The fixture carries the component's address, so it must be gone before the collider is;
    // remove(Collider&) drops the shapes for that.
    fd.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    for (const AnyShape& s : shapes) {
        // The pointer into the variant is needed only during CreateFixture, which clones the
        // shape.
        fd.shape = std::visit([](const b2Shape& shape) { return &shape; }, s);
        c.fixtures_.push_back(body->CreateFixture(&fd));
    }
    if (!c.ownBody_) sleepersMade_ = false;
    if (c.isTrigger_) listTrigger(c);
    // Something new in the world pushes what sleeps where it appears.
    if (c.ownBody_) wakeAround(body);
    else if (body->GetType() != b2_staticBody) body->SetAwake(true);
}

// Moves the static body without rebuilding it, as its shapes are held in the body's frame.
// wakeAround comes last because it reads the new transform.
void Box2DWorld::moveOwnBody(Collider& c) {
    const Transform& t = c.transform();
    const Vec3 p = t.position();
    c.ownBody_->SetTransform(toB2(placeInWorld(c.object(), p.xy())), bounded(t.rotation(), 1e6f) * kDegToRad);
    c.syncedVersion_ = t.version();
    markMoved(c);
    wakeAround(c.ownBody_);
}

void Box2DWorld::applySurface(Collider& c) {
    c.applied_ = c.surface();
    for (b2Fixture* f : c.fixtures_) {
        f->SetFriction(c.applied_.friction);
        f->SetRestitution(c.applied_.bounciness);
    }
    // Contacts mix the surfaces when they begin; touching ones are told again.
    if (c.fixtures_.empty()) return;
    // A collider's fixtures all sit on one body, so the first leads to the right contact list.
    // That list also covers the body's other colliders, hence the test below. Box2D mixes friction
    // as the root of the product: 0.4 with 0.9 gives 0.6.
    for (b2ContactEdge* e = c.fixtures_.front()->GetBody()->GetContactList(); e; e = e->next) {
        const Collider* a = colliderOf(e->contact->GetFixtureA());
        const Collider* b = colliderOf(e->contact->GetFixtureB());
        if (a == &c || b == &c) {
            e->contact->ResetFriction();
            e->contact->ResetRestitution();
        }
    }
}

// Box2D lets a body sleep through a static shape or a teleport arriving on it.
void Box2DWorld::wakeAround(b2Body* body) {
    // The tree is built on first need and reused until sleepersMade_ is cleared, so placing many
    // static shapes in a row scans the bodies once. Code that destroys a body's fixtures must
    // clear the flag.
    if (!sleepersMade_) {
        sleepers_.clear();
        for (RigidBody* rb : bodies_)
            if (rb && rb->body_ && rb->body_->IsEnabled() && rb->body_->GetType() != b2_staticBody &&
                !rb->body_->IsAwake())
                for (b2Fixture* f = rb->body_->GetFixtureList(); f; f = f->GetNext()) sleepers_.add(f);
        sleepersMade_ = true;
    }
    if (sleepers_.empty()) return;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        QueryFn wake([body](b2Fixture* other) {
            if (other->GetBody() != body) other->GetBody()->SetAwake(true);
            // True keeps the query going, so it does not stop at the first sleeper.
            return true;
        });
        for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) {
            b2AABB box;
            f->GetShape()->ComputeAABB(&box, body->GetTransform(), i);
            sleepers_.query(wake, box);
        }
    }
}

// The caller must have built the Box2D bodies of own and, if given, other.
void Box2DWorld::createJoint(HingeJoint& j, RigidBody& own, RigidBody* other) {
    b2Body* a = other ? other->body_ : ground_;
    b2Body* b = own.body_;
    const Vec2 anchor = j.transform().transformPoint({j.anchor_.x, j.anchor_.y, 0}).xy();
    // Worked out only once, so a joint that is rebuilt later keeps the same attachment point. For
    // a hinge at (3, 4) and an unturned, unscaled body at (1, 4) it is (2, 0); with no other body
    // it is the world point itself.
    if (j.autoConnectedAnchor_ && !j.anchorPlaced_) {
        j.connectedAnchor_ = other ? other->transform().inverseTransformPoint({anchor.x, anchor.y, 0}).xy() : anchor;
        j.anchorPlaced_ = true;
    }
    const Vec2 connected =
        other ? other->transform().transformPoint({j.connectedAnchor_.x, j.connectedAnchor_.y, 0}).xy() : j.connectedAnchor_;
    b2RevoluteJointDef def;
    def.bodyA = a;
    def.bodyB = b;
    // Both anchors go through world space because the transforms carry scale and Box2D's local
    // points do not.
    def.localAnchorA = a->GetLocalPoint(toB2(connected));
    def.localAnchorB = b->GetLocalPoint(toB2(anchor));
    // The current pose becomes angle zero: with b at 30 degrees and a at 10, the reference is 20
    // and the limits count from there.
    def.referenceAngle = b->GetAngle() - a->GetAngle();
    j.joint_ = static_cast<b2RevoluteJoint*>(world_.CreateJoint(&def));
    j.jointBody_ = &own;
    j.jointConnected_ = other;
    j.applySettings();
}

// Must run before either body is destroyed. It does no harm on a joint that is not built, and it
// leaves connectedAnchor_ and anchorPlaced_ for the next createJoint.
void Box2DWorld::destroyJoint(HingeJoint& j) {
    if (j.joint_) world_.DestroyJoint(j.joint_);
    j.joint_ = nullptr;
    j.jointBody_ = j.jointConnected_ = nullptr;
}

}  // namespace sw
