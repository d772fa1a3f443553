#pragma once
#include "scene/component.h"

namespace stepwise {

// The level's mode switch: rotate mode (the piece turns, it does not move) or drag mode.
class RotateAndDrag : public sw::Component {
public:
    void RotateNoDrag();
    void DragNoRotate();
};

}  // namespace stepwise
