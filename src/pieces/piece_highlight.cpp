/*
 * Picks one outline colour per frame from the state that DragDrop or Drag2 keeps on the same
 * object, and from a physics query at the pointer. Held outranks hover, so the query is skipped
 * while a piece is held.
 */
#include "pieces/piece_highlight.h"

#include "input/input.h"
#include "physics/collider.h"
#include "physics/physics_world.h"
#include "pieces/drag2.h"
#include "pieces/drag_drop.h"
#include "render/camera.h"
#include "render/sprite_renderer.h"
#include "scene/engine.h"

namespace stepwise {

void PieceHighlight::update() {
    if (!outline) return;
    outline->color = held() ? heldColor : underPointer() ? hoverColor : idleColor;
}

bool PieceHighlight::held() const {
    // moving alone isn't enough: with drag switched off, a pressed piece stays put and so doesn't
    // count as held.
    if (auto* d = object().getComponent<DragDrop>(); d && d->moving && d->drag) return true;
    if (auto* b = object().getComponent<Drag2>(); b && b->moveAllowed) return true;
    return false;
}

// The same test as a press: the first collider at the pointer is one of this piece's.
bool PieceHighlight::underPointer() const {
    auto* input = engine().service<sw::Input>();
    auto* physics = engine().service<sw::PhysicsWorld>();
    sw::Camera* camera = sw::Camera::main(scene());
    if (!input || !physics || !camera) return false;
    sw::Collider* hit = physics->overlapPoint(camera->screenToWorld(input->pointerPosition()).xy());
    // Climbing the parents lets a collider on a child object count for the piece.
    for (const sw::Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
        if (&t->object() == &object()) return true;
    return false;
}

}  // namespace stepwise
