/*
 * Polls the mode flag of the first matching component each frame and mirrors it in the image and
 * marker. With no such component, the button shows as idle.
 */
#include "pieces/mode_button_view.h"

#include "pieces/drag_drop.h"
#include "pieces/drag_to_rotate.h"
#include "scene/scene.h"
#include "ui/image.h"

namespace stepwise {

void ModeButtonView::update() {
    bool inForce = false;
    if (rotateMode) {
        if (auto* turner = scene().findFirst<DragToRotate>()) inForce = turner->rotate;
    } else if (auto* piece = scene().findFirst<DragDrop>()) {
        inForce = piece->drag;
    }
    if (image) image->color = inForce ? activeColor : idleColor;
    if (marker && marker->activeSelf() != inForce) marker->setActive(inForce);
}

}  // namespace stepwise
