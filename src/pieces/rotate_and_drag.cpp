#include "pieces/rotate_and_drag.h"

#include "pieces/drag_drop.h"
#include "pieces/drag_to_rotate.h"
#include "scene/scene.h"

namespace stepwise {

// Each call sets one piece of each kind, the first that the scene finds; a level without one
// of them simply has nothing to switch there.
void RotateAndDrag::RotateNoDrag() {
    if (auto* piece = scene().findFirst<DragDrop>()) piece->drag = false;
    if (auto* turner = scene().findFirst<DragToRotate>()) turner->rotate = true;
}

void RotateAndDrag::DragNoRotate() {
    if (auto* piece = scene().findFirst<DragDrop>()) piece->drag = true;
    if (auto* turner = scene().findFirst<DragToRotate>()) turner->rotate = false;
}

}  // namespace stepwise
