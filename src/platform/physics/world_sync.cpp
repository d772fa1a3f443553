// The passes around Box2D's step: build what is new, follow what code changed, write back.
#include <algorithm>

#include "core/log.h"
#include "physics/box2d_world.h"
#include "physics/collider.h"
#include "physics/hinge_joint.h"
#include "physics/rigid_body.h"
#include "physics/shape_check.h"
#include "scene/scene.h"
#include "scene/scene_object.h"

namespace sw {

void Box2DWorld::watch(const Scene* scene) {
    if (!scene_) scene_ = scene;
    else if (scene != scene_) mixedScenes_ = true;
}

// Components of a second scene (another engine's) leave the count unread: the first scene may be gone.
std::uint64_t Box2DWorld::changeCount() const { return scene_ && !mixedScenes_ ? scene_->changeCount() : 0; }

void Box2DWorld::prepare(bool push) {
    if (!push && !structureChanged_) return;
    if (holes_) compact();
    const bool unchanged =
        push && !structureChanged_ && !rescan_ && scene_ && !mixedScenes_ && changeCount() == seenChanges_;
    if (unchanged) {
        for (Collider* c : withMaterial_)
            if (!c->fixtures_.empty() && !(c->surface() == c->applied_)) applySurface(*c);
    } else {
        syncBodies(push);
        syncColliders(push);
    }
    syncJoints();
    for (RigidBody* b : massChanged_) {
        b->applyMass();
        applyPendingForces(*b);  // after the mass: a new body has none until its shapes are on
    }
    massChanged_.clear();
    structureChanged_ = false;
    // A pass without pushing may have built from transforms that code then moves: the next
    // step looks at everything.
    rescan_ = !push;
    if (push) seenChanges_ = changeCount();
}

void Box2DWorld::syncBodies(bool push) {
    for (RigidBody* rb : bodies_) {
        if (!rb) continue;
        if (!rb->body_) {
            createBody(*rb);
            continue;
        }
        if (!push) continue;
        b2Body* b = rb->body_;
        const bool active = rb->isActiveAndEnabled();
        if (active != b->IsEnabled()) {
            b->SetEnabled(active);
            triggersStale_ = true;
            if (active) rb->syncedVersion_ = ~rb->transform().version();  // it may have been moved meanwhile
        }
        if (!active) continue;
        const Transform& t = rb->transform();
        const std::uint64_t version = t.version();
        if (version == rb->syncedVersion_) continue;
        rb->syncedVersion_ = version;
        const Vec3 p = t.position();
        b->SetTransform(toB2(placeInWorld(rb->object(), p.xy())), bounded(t.rotation(), 1e6f) * kDegToRad);
        markMoved(*rb);
        if (b->GetType() == b2_staticBody) wakeAround(b);
        else b->SetAwake(true);
        if (const Vec3 scale = t.lossyScale(); !(scale == rb->builtScale_)) {
            rb->builtScale_ = scale;
            for (Collider* c : rb->colliders_) c->dirty_ = true;
        }
    }
}

void Box2DWorld::syncColliders(bool push) {
    if (push) withMaterial_.clear();
    for (Collider* c : colliders_) {
        if (!c) continue;
        if (!c->isActiveAndEnabled()) {
            if (c->built_) dropShapes(*c);
            continue;
        }
        if (push && c->material_) withMaterial_.push_back(c);
        if (hostsChanged_ && c->built_ && hostOf(c->object()) != c->attached_) c->dirty_ = true;
        if (!c->built_ || c->dirty_) {
            buildCollider(*c);
            continue;
        }
        if (!push) continue;
        const Transform& t = c->transform();
        if (c->fixtures_.empty()) {
            // Left out for a bad shape: only a new scale (or a setter) can mend it.
            if (!(t.lossyScale() == c->builtScale_)) buildCollider(*c);
            continue;
        }
        if (c->ownBody_) {
            if (const std::uint64_t v = t.version(); v != c->syncedVersion_) {
                // Moved, rescaled or re-parented by code.
                if (hostOf(c->object()) || !(t.lossyScale() == c->builtScale_)) buildCollider(*c);
                else moveOwnBody(*c);
            }
        } else if (c->attached_ && &c->attached_->object() != &c->object()) {
            if (t.version() - c->attached_->transform().version() != c->syncedVersion_) buildCollider(*c);
        }
        if (c->object().layer() != c->layer_) {
            c->layer_ = c->object().layer();
            for (b2Fixture* f : c->fixtures_) f->Refilter();
            triggersStale_ = true;
        }
        if (!(c->surface() == c->applied_)) applySurface(*c);
    }
    hostsChanged_ = false;
}

void Box2DWorld::syncJoints() {
    for (HingeJoint* j : joints_) {
        if (!j) continue;
        RigidBody* own = hostOf(j->object());
        if (own && &own->object() != &j->object()) own = nullptr;
        RigidBody* other = j->connectedBody_.get();
        const bool connectedGone = !other && j->connectedBody_.rawTarget();
        const bool ready = own && own->body_ && (!other || other->body_) && !connectedGone;
        const bool want = ready && j->isActiveAndEnabled();
        if (j->joint_ && (!want || own != j->jointBody_ || other != j->jointConnected_)) destroyJoint(*j);
        if (want && !j->joint_) createJoint(*j, *own, other);
        if (!own && j->isActiveAndEnabled() && !j->reportedProblem_) {
            j->reportedProblem_ = true;
            log_.error(j->object().path() + ": HingeJoint: the object has no RigidBody to pin");
        }
    }
}

void Box2DWorld::applyMoves(double dt) {
    moving_.clear();
    if (movers_.empty()) return;
    // In creation order, whatever the order of the calls.
    std::sort(movers_.begin(), movers_.end(), [](const RigidBody* a, const RigidBody* b) { return a->index_ < b->index_; });
    const float h = static_cast<float>(dt);
    for (RigidBody* rb : movers_) {
        if (!rb->moveTarget_) continue;
        b2Body* b = rb->body_;
        const Vec2 target = placeInWorld(rb->object(), *rb->moveTarget_);
        if (!b || !b->IsEnabled() || h <= 0) {
            rb->moveTarget_.reset();
            continue;
        }
        // Box2D caps the travel of one step at b2_maxTranslation: farther moves jump there.
        if (b->GetType() == b2_staticBody || (target - fromB2(b->GetPosition())).length() >= b2_maxTranslation) {
            b->SetTransform(toB2(target), b->GetAngle());
            markMoved(*rb);
            if (b->GetType() == b2_staticBody) wakeAround(b);
            else b->SetAwake(true);
            rb->moveTarget_.reset();
            continue;
        }
        rb->keptVelocity_ = fromB2(b->GetLinearVelocity());
        Vec2 v = (target - fromB2(b->GetPosition())) * (1.0f / h);
        // Box2D adds this step's gravity before it moves the body.
        if (b->GetType() == b2_dynamicBody) v = v - fromB2(world_.GetGravity()) * (b->GetGravityScale() * h);
        b->SetLinearVelocity(toB2(v));
        b->SetAwake(true);
        moving_.push_back(rb);
    }
    movers_.clear();
}

void Box2DWorld::finishMoves() {
    for (RigidBody* rb : moving_) {
        if (rb->body_) rb->body_->SetLinearVelocity(toB2(rb->keptVelocity_));
        rb->moveTarget_.reset();
    }
    moving_.clear();
}

bool Box2DWorld::bodyBelow(const SceneObject& object) const {
    for (const SceneObject* child : object.transform().children())
        if (bodyOf_.count(child) || bodyBelow(*child)) return true;
    return false;
}

// Only bodies that moved: awake ones, and those that fell asleep in this step.
void Box2DWorld::writeBack() {
    written_.clear();
    const std::uint64_t before = changeCount();
    bool followers = false;
    for (RigidBody* rb : bodies_) {
        if (!rb || !rb->body_) continue;
        const b2Body* b = rb->body_;
        const bool awake = b->IsAwake() && b->IsEnabled() && b->GetType() != b2_staticBody;
        if (!awake && !rb->wasAwake_) continue;
        rb->wasAwake_ = awake;
        Transform& t = rb->transform();
        const b2Vec2& p = b->GetPosition();
        const float z = t.parent() ? t.position().z : t.localPosition().z;
        t.setPosition({p.x, p.y, z});
        t.setRotation(b->GetAngle() * kRadToDeg);
        written_.push_back(rb);
        markMoved(*rb);
        if (!followers && !t.children().empty()) followers = bodyBelow(rb->object());
    }
    // After all of them: a parent's write moves its children's transforms too.
    for (RigidBody* rb : written_) rb->syncedVersion_ = rb->transform().version();
    // These writes are what Box2D holds already; only a body below a written one must follow.
    if (!followers && seenChanges_ == before) seenChanges_ = changeCount();
}

}  // namespace sw
