// Contacts: recorded while Box2D steps, trigger entries found after it, calls made last.
#include <algorithm>

#include "physics/box2d_world.h"
#include "physics/collider.h"
#include "physics/rigid_body.h"
#include "scene/scene_object.h"

namespace sw {

namespace {

std::uint64_t pairKey(std::uint32_t a, std::uint32_t b) {
    return a < b ? (std::uint64_t(a) << 32) | b : (std::uint64_t(b) << 32) | a;
}

// The collider's object hears it, and so does the body's object when the collider is a child's.
template <class F>
void notify(Collider& collider, const F& call) {
    auto tell = [&](SceneObject& object) {
        const auto& components = object.components();
        for (std::size_t i = 0; i < components.size(); ++i)  // a call may add components
            if (Component* c = components[i].get(); c->isActiveAndEnabled()) call(*c);
    };
    SceneObject& own = collider.object();
    tell(own);
    if (RigidBody* body = collider.attachedRigidBody(); body && &body->object() != &own) tell(body->object());
}

// Whether anything that notify would call for this collider may act on a contact, or on a
// trigger overlap.
template <class Hears>
bool heardBy(Collider& collider, const Hears& hears) {
    auto any = [&](const SceneObject& object) {
        for (const auto& c : object.components())
            if (hears(*c)) return true;
        return false;
    };
    SceneObject& own = collider.object();
    if (any(own)) return true;
    RigidBody* body = collider.attachedRigidBody();
    return body && &body->object() != &own && any(body->object());
}
bool heard(Collider& collider) {
    return heardBy(collider, [](const Component& c) { return c.mayHearCollisions(); });
}
bool heardInTriggers(Collider& collider) {
    return heardBy(collider, [](const Component& c) { return c.mayHearTriggers(); });
}

// What overlaps one fixture of a trigger.
struct TriggerQuery : b2QueryCallback {
    TriggerQuery(const Box2DWorld& w, Collider& t, b2Fixture* f) : world(w), trigger(t), fixture(f) {}
    bool ReportFixture(b2Fixture* other) override {
        Collider* o = colliderOf(other);
        const b2Body* body = fixture->GetBody();
        if (o == &trigger || other->GetBody() == body || !o->isActiveAndEnabled()) return true;
        if (!world.layersCollide(trigger.object().layer(), o->object().layer())) return true;
        if (b2TestOverlap(fixture->GetShape(), 0, other->GetShape(), 0, body->GetTransform(),
                          other->GetBody()->GetTransform()))
            found.push_back(o);
        return true;
    }
    const Box2DWorld& world;
    Collider& trigger;
    b2Fixture* fixture;
    std::vector<Collider*> found;
};

}  // namespace

bool Box2DWorld::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    return layersCollide(colliderOf(a)->layer_, colliderOf(b)->layer_);
}

// Inside Step: velocities are still those from before the impact.
void Box2DWorld::BeginContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    if (fa->IsSensor() || fb->IsSensor()) return;  // triggers have their own pass
    // In a large pile most contacts touch only bodies and colliders, which ignore them.
    if (!heard(*colliderOf(fa)) && !heard(*colliderOf(fb))) return;
    b2WorldManifold m;
    contact->GetWorldManifold(&m);
    const int n = contact->GetManifold()->pointCount;
    b2Vec2 p = n > 0 ? m.points[0] : fa->GetBody()->GetWorldCenter();
    if (n == 2) p = 0.5f * (m.points[0] + m.points[1]);
    contacts_.push_back({colliderOf(fa), colliderOf(fb), fromB2(p),
                         fromB2(fa->GetBody()->GetLinearVelocityFromWorldPoint(p)),
                         fromB2(fb->GetBody()->GetLinearVelocityFromWorldPoint(p))});
}

void Box2DWorld::listTrigger(Collider& c) {
    if (c.listedTrigger_ || c.fixtures_.empty()) return;
    c.listedTrigger_ = true;
    triggers_.push_back(&c);
}

void Box2DWorld::unlistTrigger(Collider& c) {
    if (!c.listedTrigger_) return;
    c.listedTrigger_ = false;
    c.partners_.clear();
    std::erase(triggers_, &c);
}

void Box2DWorld::markMoved(RigidBody& body) {
    if (triggers_.empty()) return;  // a trigger that comes later tests everything anyway
    for (Collider* c : body.colliders_) markMoved(*c);
}

void Box2DWorld::markMoved(Collider& c) {
    if (triggers_.empty() || c.movedPass_ == pass_) return;
    c.movedPass_ = pass_;
    moved_.push_back(&c);
}

// Which colliders a trigger call may reach; only pairs with a heard side are followed. A
// collider that comes to be heard, or stops being heard, has its overlaps looked for again.
void Box2DWorld::findHeardColliders() {
    heardShapes_.clear();
    for (Collider* c : colliders_) {
        if (!c || c->fixtures_.empty()) continue;
        const bool now = heardInTriggers(*c);
        if (c->heardKnown_ && now != c->heard_) {
            if (now) c->heardSince_ = pass_;
            markMoved(*c);  // its pairs are looked for again, kept or dropped
        }
        c->heard_ = now;
        c->heardKnown_ = true;
        if (!now) continue;
        for (b2Fixture* f : c->fixtures_)
            if (f->GetBody()->IsEnabled()) heardShapes_.add(f);
    }
}

// Box2D misses entries of kinematic, sleeping and teleported bodies, so triggers look for what
// overlaps them with their own query and compare with the step before. A trigger is tested
// again only when it, something near it or something it touched moved, or when shapes came,
// went or changed layer; otherwise what it touched still holds. A pair in which neither side
// hears trigger calls is not followed: a trigger nobody hears looks only among the heard
// shapes, and a shape nobody hears that moves wakes only the heard triggers near it.
void Box2DWorld::findTriggerEntries() {
    if (triggers_.empty()) {
        touching_.clear();
        moved_.clear();
        triggersStale_ = false;
        ++pass_;
        return;
    }
    findHeardColliders();
    if (!triggersStale_)
        for (Collider* m : moved_)
            for (b2Fixture* f : m->fixtures_) {
                QueryFn near([this](b2Fixture* other) {
                    if (Collider* c = colliderOf(other); c->listedTrigger_) c->nearMovePass_ = pass_;
                    return true;
                });
                for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) {
                    if (m->heard_) world_.QueryAABB(&near, f->GetAABB(i));
                    else heardShapes_.query(near, f->GetAABB(i));
                }
            }
    nowTouching_.clear();
    for (Collider* t : triggers_) {
        bool retest = triggersStale_ || t->movedPass_ == pass_ || t->nearMovePass_ == pass_;
        for (std::size_t i = 0; !retest && i < t->partners_.size(); ++i) retest = t->partners_[i]->movedPass_ == pass_;
        if (!retest) {
            for (Collider* o : t->partners_) nowTouching_.insert(pairKey(t->id_, o->id_));
            continue;
        }
        t->partners_.clear();
        if (!t->isActiveAndEnabled()) continue;
        for (b2Fixture* f : t->fixtures_) {
            if (!f->GetBody()->IsEnabled()) continue;
            TriggerQuery query(*this, *t, f);
            if (t->heard_) world_.QueryAABB(&query, f->GetAABB(0));
            else heardShapes_.query(query, f->GetAABB(0));
            for (Collider* o : query.found) {
                const std::uint64_t key = pairKey(t->id_, o->id_);
                t->partners_.push_back(o);
                // A listener that came to an overlap already there hears the next entry, not this one.
                const bool newlyHeard = t->heardSince_ == pass_ || o->heardSince_ == pass_;
                if (nowTouching_.insert(key).second && !touching_.count(key) && !newlyHeard)
                    entered_.push_back({t, o});
            }
        }
    }
    touching_.swap(nowTouching_);
    moved_.clear();
    triggersStale_ = false;
    ++pass_;
}

void Box2DWorld::deliver() {
    std::vector<ContactEvent> contacts;
    contacts.swap(contacts_);
    std::vector<TriggerEvent> entered;
    entered.swap(entered_);
    for (const ContactEvent& e : contacts) {
        const Collision forA{e.b, &e.b->object(), e.velocityB - e.velocityA, e.point};
        const Collision forB{e.a, &e.a->object(), e.velocityA - e.velocityB, e.point};
        notify(*e.a, [&](Component& c) { c.onCollisionEnter(forA); });
        notify(*e.b, [&](Component& c) { c.onCollisionEnter(forB); });
    }
    for (const TriggerEvent& e : entered) {
        notify(*e.trigger, [&](Component& c) { c.onTriggerEnter(*e.other); });
        notify(*e.other, [&](Component& c) { c.onTriggerEnter(*e.trigger); });
    }
}

}  // namespace sw
