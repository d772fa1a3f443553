/*
 * Polls the input service for a press or a release, turns a press into a world point through the
 * main camera, and asks the physics world which collider lies there. The hit is held in pressed_
 * between calls, which ties a release to its press.
 */
#include "physics/pointer_calls.h"

#include <vector>

#include "input/input.h"
#include "physics/collider.h"
#include "physics/physics_world.h"
#include "render/camera.h"
#include "scene/engine.h"

namespace sw {

namespace {
void tell(SceneObject& object, bool down) {
    // A copy: a call may add components to the object.
    std::vector<Component*> listeners;
    for (const auto& c : object.components()) listeners.push_back(c.get());
    for (Component* c : listeners) {
        if (!c->isActiveAndEnabled()) continue;
        if (down) c->onPointerDown();
        else c->onPointerUp();
    }
}
}  // namespace

void PointerCalls::pointerCalls() {
    auto* input = engine_.service<Input>();
    auto* physics = engine_.service<PhysicsWorld>();
    if (!input || !physics) return;
    if (input->pointerWentDown() && !input->pointerClaimed()) {
        Camera* camera = Camera::main(engine_.scene());
        if (camera) {
            const Vec3 world = camera->screenToWorld(input->pointerPosition());
            if (Collider* hit = physics->overlapPoint(world.xy())) {
                pressed_.reset(hit);
                tell(hit->object(), true);
            }
        }
    }
    // The press is handled first, so a press and release seen in one call arrive as down, then up.
    if (input->pointerWentUp() && pressed_) {
        Collider* c = pressed_.get();
        pressed_.reset();
        tell(c->object(), false);
    }
}

}  // namespace sw
