/*
 * Corrects x and y in each frame its DragDrop is moving and leaves z alone.
 */
#include "editor/placed_piece.h"

#include "editor/course.h"
#include "pieces/drag_drop.h"
#include "scene/scene_object.h"

namespace stepwise {

void PlacedPiece::update() {
    auto* drag = object().getComponent<DragDrop>();
    if (!drag || !drag->moving) return;
    sw::Vec3 p = transform().position();
    // Clamping comes last, since rounding to the grid could carry a piece past the edge.
    p.x = clampX(snap ? snapToGrid(p.x) : p.x);
    p.y = clampY(snap ? snapToGrid(p.y) : p.y);
    transform().setPosition(p);
}

}  // namespace stepwise
