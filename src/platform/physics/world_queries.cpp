/*
 * Answers point, circle and ray questions about the Box2D world. Each query first calls
 * prepare(false), then lets Box2D's tree offer fixtures to a callback that filters them by active
 * state, layer mask and trigger setting. The overlap queries test the exact shape and stop at the
 * first match in tree order, while the ray keeps the nearest hit.
 */
#include <algorithm>
#include <cmath>

#include "physics/box2d_world.h"
#include "physics/collider.h"
#include "scene/scene_object.h"

namespace sw {

namespace {
constexpr float kLongestRay = 10000;

// Applies the same three filters as acceptForQuery, so a change to one belongs in both.
struct ClosestRay : b2RayCastCallback {
    ClosestRay(LayerMask m, bool t) : mask(m), triggers(t) {}
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        Collider* c = colliderOf(f);
        if (!c->isActiveAndEnabled() || !mask.contains(c->object().layer()) || (!triggers && c->isTrigger()))
            return -1;  // not there for this ray
        // Reports come in tree order, not by distance: keep the nearest and clip the ray there.
        if (fraction < best) {
            best = fraction;
            hit = c;
            at = point;
            facing = normal;
        }
        return fraction;
    }
    LayerMask mask;
    bool triggers;
    // Box2D's fractions run from 0 to 1, so 2 lets the first accepted report win.
    float best = 2;
    Collider* hit = nullptr;
    b2Vec2 at, facing;
};
}  // namespace

bool Box2DWorld::acceptForQuery(const b2Fixture* f, LayerMask mask) const {
    const Collider* c = colliderOf(f);
    return c->isActiveAndEnabled() && mask.contains(c->object().layer()) && (queriesHitTriggers || !c->isTrigger());
}

Collider* Box2DWorld::overlapPoint(Vec2 p, LayerMask mask) {
    // Builds newly added shapes but pushes no transforms that code changed.
    prepare(false);
    Collider* found = nullptr;
    QueryFn query([&](b2Fixture* f) {
        if (!acceptForQuery(f, mask) || !f->TestPoint(toB2(p))) return true;
        found = colliderOf(f);
        return false;
    });
    // The box only gathers candidates by their bounds; TestPoint decides.
    const b2Vec2 e{b2_epsilon, b2_epsilon};
    world_.QueryAABB(&query, {toB2(p) - e, toB2(p) + e});
    return found;
}

Collider* Box2DWorld::overlapCircle(Vec2 centre, float radius, LayerMask mask) {
    // Written this way round, the test also turns away NaN; a radius of 0 passes.
    if (!(radius >= 0)) return nullptr;
    prepare(false);
    b2CircleShape circle;
    circle.m_p = toB2(centre);
    circle.m_radius = radius;
    b2Transform identity;
    identity.SetIdentity();
    Collider* found = nullptr;
    QueryFn query([&](b2Fixture* f) {
        if (!acceptForQuery(f, mask) ||
            !b2TestOverlap(&circle, 0, f->GetShape(), 0, identity, f->GetBody()->GetTransform()))
            return true;
        found = colliderOf(f);
        return false;
    });
    const b2Vec2 r{radius, radius};
    world_.QueryAABB(&query, {toB2(centre) - r, toB2(centre) + r});
    return found;
}

std::optional<RaycastHit> Box2DWorld::raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask) {
    const float length = direction.length();
    if (!(length > 0) || !(distance > 0) || !std::isfinite(origin.x) || !std::isfinite(origin.y)) return std::nullopt;
    distance = std::min(distance, kLongestRay);
    prepare(false);
    // The direction need not have unit length: (3, 4) with distance 10 gives a factor of 10 / 5 =
    // 2, so the ray ends (6, 8) away, and a hit at fraction 0.25 is reported at 2.5.
    const Vec2 end = origin + direction * (distance / length);
    ClosestRay ray(mask, queriesHitTriggers);
    world_.RayCast(&ray, toB2(origin), toB2(end));
    if (!ray.hit) return std::nullopt;
    return RaycastHit{ray.hit, fromB2(ray.at), ray.best * distance, fromB2(ray.facing)};
}

}  // namespace sw
