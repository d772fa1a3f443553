/*
 * Converts between world and screen coordinates for an orthographic view and finds the scene's
 * main camera. projection takes a snapshot of the camera and screen, and toScreen and toWorld work
 * from that alone, so a moved camera needs a new one.
 */
#include "render/camera.h"

#include <algorithm>

#include "render/draw_list.h"
#include "scene/engine.h"
#include "scene/scene.h"
#include "scene/transform.h"

namespace sw {

Vec2 Projection::toScreen(Vec3 world) const {
    // Turning by the opposite of the camera's rotation brings the offset into the view's axes;
    // toWorld turns it back.
    const Vec2 d = rotate(world.xy() - eye, -rotation) * pixelsPerUnit;
    return {screen.x * 0.5f + d.x, screen.y * 0.5f + d.y};
}

Vec3 Projection::toWorld(Vec2 pixels) const {
    const Vec2 d = rotate({pixels.x - screen.x * 0.5f, pixels.y - screen.y * 0.5f}, rotation) * (1 / pixelsPerUnit);
    return {eye.x + d.x, eye.y + d.y, 0};
}

Camera* Camera::main(Scene& scene) {
    for (const auto& e : scene.listOf<Camera>())
        if (e.item->isActiveAndEnabled() && e.item->object().compareTag("MainCamera")) return e.item;
    return nullptr;
}

static Vec2 screenSize(const Engine& engine) {
    const Screen* s = engine.service<Screen>();
    const Screen fallback;
    const Screen& screen = s ? *s : fallback;
    // A minimised window reports zero; keep the numbers finite.
    return {static_cast<float>(std::max(1, screen.width)), static_cast<float>(std::max(1, screen.height))};
}

float Camera::aspect() const {
    const Vec2 s = screenSize(engine());
    return s.x / s.y;
}

Projection Camera::projection() const {
    Projection p;
    p.eye = transform().position().xy();
    p.rotation = transform().rotation();
    p.screen = screenSize(engine());
    // A height of 1080 and a size of 5.4 give 1080 / 10.8 = 100; the lower bound prevents division
    // by zero.
    p.pixelsPerUnit = p.screen.y / (2 * std::max(orthographicSize, 1e-4f));
    return p;
}

Vec2 Camera::right() const { return transform().right(); }
Vec2 Camera::up() const { return transform().up(); }

}  // namespace sw
