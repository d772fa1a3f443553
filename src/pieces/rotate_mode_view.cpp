/*
 * Polls DragToRotate on its own object every frame, and calls setActive() only on a change.
 */
#include "pieces/rotate_mode_view.h"

#include "pieces/drag_to_rotate.h"

namespace stepwise {

void RotateModeView::update() {
    auto* turner = object().getComponent<DragToRotate>();
    const bool on = turner && turner->rotate;
    if (indicator && indicator->activeSelf() != on) indicator->setActive(on);
}

}  // namespace stepwise
