/*
 * Flies the two kinds of laser bolt through one shared frame step, flyBolt, which they call with
 * opposite directions. Each frame probes first and moves after, so a bolt that hits is destroyed
 * where it stands. start() schedules the bolt's end by method name, for bolts that meet nothing.
 */
#include "pieces/projectile.h"

#include "core/log.h"
#include "game/tags.h"
#include "level/health.h"
#include "physics/collider.h"
#include "physics/physics_world.h"
#include "scene/engine.h"
#include "scene/scene.h"
#include "scene/time.h"

namespace stepwise {

namespace {
void hurt(sw::Component& bolt, sw::SceneObject& hit) {
    // Whatever the probe meets ends the bolt; damage is for objects tagged as the player.
    if (!hit.compareTag(tags::kPlayer)) return;
    if (Health* health = hit.getComponent<Health>()) {
        health->TakeDamage(1);
        return;
    }
    // Said once per run and object, not once per bolt: a gun keeps firing.
    const std::string line = "projectile: '" + hit.path() + "' is tagged Player but has no Health; no life is taken";
    if (!bolt.scene().log().contains(line)) bolt.scene().log().warning(line);
}
}  // namespace

bool flyBolt(sw::Component& bolt, const BoltFlight& flight, float direction) {
    sw::Transform& t = bolt.transform();
    // Without a physics service there is no probe, and the bolt flies on until its lifetime ends.
    if (auto* physics = bolt.engine().service<sw::PhysicsWorld>()) {
        if (auto hit = physics->raycast(t.position().xy(), t.up(), flight.distance, flight.whatIsSolid)) {
            hurt(bolt, hit->collider->object());
            bolt.scene().destroy(bolt.object());
            return false;
        }
    }
    // With speed 6, direction -1 and a frame of 0.5 s, x changes by -3.
    t.translate({direction * flight.speed * static_cast<float>(bolt.scene().time().deltaTime), 0, 0});
    return true;
}

void projectile::start() { invoke("DestroyProjectile", lifeTime); }
void projectile::update() { flyBolt(*this, *this, -1); }
void projectile::DestroyProjectile() { scene().destroy(object()); }

void ProjectileRight::start() { invoke("DestroyProjectile", lifeTime); }
void ProjectileRight::update() { flyBolt(*this, *this, +1); }
void ProjectileRight::DestroyProjectile() { scene().destroy(object()); }

}  // namespace stepwise
