#include "data/field_traits.h"
#include "pieces/drag2.h"
#include "pieces/drag_drop.h"
#include "pieces/drag_to_rotate.h"
#include "pieces/portal_controller.h"
#include "pieces/rotate_and_drag.h"
#include "pieces/rotating.h"
#include "physics/rigid_body.h"

namespace stepwise {

void registerPieceTypes(sw::TypeRegistry& types) {
    // Pieces the player drags, turns and drops; portals.
    sw::registerType<DragDrop>(types, "DragDrop")
        .field("correctForm", &DragDrop::correctForm)
        .state("moving", &DragDrop::moving)
        .state("drag", &DragDrop::drag)
        .state("startPosX", &DragDrop::startPosX)
        .state("startPosY", &DragDrop::startPosY)
        .op("NoDrag", &DragDrop::NoDrag)
        .op("Drag", &DragDrop::Drag);

    sw::registerType<Drag2>(types, "Drag2")
        .state("deltaX", &Drag2::deltaX)
        .state("deltaY", &Drag2::deltaY)
        .state("rb", &Drag2::rb)
        .state("moveAllowed", &Drag2::moveAllowed);

    sw::registerType<DragToRotate>(types, "DragToRotate")
        .state("rotate", &DragToRotate::rotate)
        .state("mPrevPos", &DragToRotate::mPrevPos)
        .state("mPosDelta", &DragToRotate::mPosDelta)
        .op("Rotate", &DragToRotate::Rotate)
        .op("NoRotate", &DragToRotate::NoRotate);

    sw::registerType<RotateAndDrag>(types, "RotateAndDrag")
        .op("RotateNoDrag", &RotateAndDrag::RotateNoDrag)
        .op("DragNoRotate", &RotateAndDrag::DragNoRotate);

    sw::registerType<Rotating>(types, "Rotating").field("speed", &Rotating::speed);

    sw::registerType<PortalController>(types, "PortalController")
        .field("Portal", &PortalController::Portal)
        .field("Player", &PortalController::Player)
        .field("PortalSFX", &PortalController::PortalSFX)
        .state("SFXSoundVolume", &PortalController::SFXSoundVolume);
}

}  // namespace stepwise
