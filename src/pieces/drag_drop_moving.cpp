/*
 * Reads the marker's x once in awake, then turns the piece by speed times frame time in each
 * update that finds it beyond that x.
 */
#include "pieces/drag_drop_moving.h"

#include "pieces/marker.h"
#include "scene/scene.h"
#include "scene/time.h"

namespace stepwise {

void DragDropMoving::awake() { initialPosInVector = markerX(initialPos, initialPosInVector); }

void DragDropMoving::update() { Rotate(); }

void DragDropMoving::Rotate() {
    if (transform().position().x <= initialPosInVector) return;
    const float step = speed * static_cast<float>(scene().time().deltaTime);
    transform().setLocalRotation(transform().localRotation() + step);
}

}  // namespace stepwise
