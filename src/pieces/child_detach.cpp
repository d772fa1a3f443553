/*
 * Compares the object's x each frame with a marker's x read once in awake, and unparents the
 * object when it is greater.
 */
#include "pieces/child_detach.h"

#include "core/log.h"
#include "pieces/marker.h"
#include "scene/scene.h"
#include "scene/time.h"

namespace stepwise {

void ChildDetach::awake() { initialPosInVector = markerX(initialPos, initialPosInVector); }

void ChildDetach::update() {
    if (transform().position().x > initialPosInVector) {
        // Once detached there is no parent, so later frames do nothing here.
        if (transform().parent()) transform().setParent(nullptr, true);
    } else {
        scene().log().info("Not Moved");
    }
}

}  // namespace stepwise
