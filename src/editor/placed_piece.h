#pragma once
#include "scene/component.h"

namespace stepwise {

// On an element placed in the editor, after its DragDrop: while it is dragged, it stays inside
// the course area and, when snapping is on, on the grid.
class PlacedPiece : public sw::Component {
public:
    bool snap = true;

    void update() override;
};

}  // namespace stepwise
