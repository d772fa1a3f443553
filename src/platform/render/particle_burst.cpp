/*
 * Simulates a burst in world space: start fills the particle list once, update ages and thins it,
 * and draw turns what is left into sprites without changing it. Start and update both end in
 * finish when the list is empty, so a burst that throws nothing still removes its object.
 */
#include "render/particle_burst.h"

#include <algorithm>
#include <cmath>

#include "core/random.h"
#include "render/art_sizes.h"
#include "render/render_system.h"
#include "scene/engine.h"
#include "scene/scene.h"
#include "scene/time.h"

namespace sw {

namespace {
Color mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
}  // namespace

void ParticleBurst::start() {
    const RenderSystem* render = engine().service<RenderSystem>();
    const float share = render ? render->quality().particleScale : 1.0f;
    // A lower quality thins a burst out but never removes it: a one-particle stain stays.
    int n = static_cast<int>(std::lround(std::max(0, count) * std::max(0.0f, share)));
    // Rounding can reach zero: count 20 at share 0.02 gives 0.4, so 0, raised here to 1.
    if (count > 0 && share > 0) n = std::max(n, 1);
    Random& random = engine().random();
    const Vec2 origin = transform().position().xy();
    // Angles run from the x axis; unrotated, a spread of 60 covers 60 to 120 degrees.
    const float up = transform().rotation() + 90;
    particles_.reserve(n);
    for (int i = 0; i < n; ++i) {
        const float angle = (up + random.range(-spread * 0.5f, spread * 0.5f)) * kDegToRad;
        const float v = speed * random.range(0.5f, 1.0f);
        particles_.push_back({origin, {std::cos(angle) * v, std::sin(angle) * v}, 0, life * random.range(0.75f, 1.0f)});
    }
    if (particles_.empty()) finish();
}

void ParticleBurst::update() {
    if (finished_) return;
    const float dt = static_cast<float>(scene().time().deltaTime);
    for (Particle& p : particles_) {
        p.age += dt;
        // Velocity changes first, so this frame's gravity already bends this frame's move.
        p.velocity.y -= gravity * dt;
        p.position = p.position + p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
    if (particles_.empty()) finish();
}

void ParticleBurst::finish() {
    // Makes a later update return early instead of destroying the object again.
    finished_ = true;
    scene().destroy(object());
}

void ParticleBurst::draw(const WorldView& view, DrawList& out) const {
    if (particles_.empty()) return;
    // Every particle shows the same picture: its number is looked up once.
    const int picture = view.art && !sprite.empty() ? view.art->numberOf(sprite.file) : -1;
    // Age 0.3 of life 0.6 mixes the colours half and half; a life of zero takes endColor, avoiding
    // the division.
    for (const Particle& p : particles_)
        view.addSprite(out, sprite.file, {p.position.x, p.position.y, 0}, {size, size}, 0,
                       mix(color, endColor, p.life > 0 ? std::clamp(p.age / p.life, 0.0f, 1.0f) : 1.0f), false, false,
                       picture);
}

}  // namespace sw
