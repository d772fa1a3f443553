/*
 * Turns screen-space pointer travel into rotation, measuring each frame from mPrevPos. A press
 * must reset that point first, or the travel since the last gesture would count as one big turn.
 */
#include "pieces/drag_to_rotate.h"

#include "input/input.h"
#include "render/camera.h"
#include "scene/engine.h"

namespace stepwise {

void DragToRotate::update() {
    if (!rotate) return;
    auto* input = engine().service<sw::Input>();
    sw::Camera* camera = sw::Camera::main(scene());
    if (!input || !camera) return;
    const sw::Vec2 p = input->pointerPosition();
    const sw::Vec3 pointer{p.x, p.y, 0};
    if (input->pointerWentDown()) {
        // The press only marks where the gesture starts, however far the pointer jumped.
        mPrevPos = pointer;
        return;
    }
    if (!input->pointerHeld()) return;
    mPosDelta = pointer - mPrevPos;
    const sw::Vec2 centre = camera->worldToScreen(transform().position());
    const sw::Vec2 right = camera->right(), up = camera->up();

    const float d = mPosDelta.x * right.x + mPosDelta.y * right.y;
    // With centre.y 300, a drag giving d = 10 turns by +10 at pointer.y 200 but by -10 at 400,
    // because opposite sides of a wheel move in opposite directions.
    const float across = centre.y > pointer.y ? d : -d;
    transform().setRotation(transform().rotation() + across);

    const float e = mPosDelta.x * up.x + mPosDelta.y * up.y;
    const float along = centre.x > pointer.x ? -e : e;
    transform().setRotation(transform().rotation() + along);

    mPrevPos = pointer;
}

}  // namespace stepwise
