#include "pieces/drag_drop.h"

#include <algorithm>

#include "input/input.h"
#include "render/camera.h"
#include "scene/engine.h"

namespace stepwise {

namespace {
// The pointer's world point. Held outside the window (the window keeps the mouse while a
// button is down) it is taken at the nearest screen edge, so a piece never leaves the view
// and the part that was grabbed stays under a reachable point.
bool pointerWorld(const sw::Component& c, sw::Vec3& out) {
    auto* input = c.engine().service<sw::Input>();
    sw::Camera* camera = sw::Camera::main(c.scene());
    if (!input || !camera) return false;
    const sw::Projection view = camera->projection();
    sw::Vec2 p = input->pointerPosition();
    p.x = std::clamp(p.x, 0.0f, view.screen.x);
    p.y = std::clamp(p.y, 0.0f, view.screen.y);
    out = view.toWorld(p);
    return true;
}
}  // namespace

void DragDrop::onPointerDown() {
    auto* input = engine().service<sw::Input>();
    if (!input || !input->pointerWentDown()) return;
    sw::Vec3 world;
    if (!pointerWorld(*this, world)) return;
    const sw::Vec3 local = transform().localPosition();
    startPosX = world.x - local.x;
    startPosY = world.y - local.y;
    moving = true;
}

void DragDrop::update() {
    if (!drag || !moving) return;
    sw::Vec3 world;
    if (!pointerWorld(*this, world)) return;
    const float z = transform().localPosition().z;
    const float x = std::clamp(world.x - startPosX, std::min(areaMin.x, areaMax.x), std::max(areaMin.x, areaMax.x));
    const float y = std::clamp(world.y - startPosY, std::min(areaMin.y, areaMax.y), std::max(areaMin.y, areaMax.y));
    transform().setLocalPosition({x, y, z});
}

void DragDrop::onPointerUp() { moving = false; }

}  // namespace stepwise
