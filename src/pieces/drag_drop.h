#pragma once
#include "scene/component.h"
#include "scene/math.h"
#include "scene/ref.h"
#include "scene/scene_object.h"

namespace stepwise {

// A piece the player moves by hand: pressed, dragged and released with the pointer. It keeps
// the offset it had under the pointer at the press, so it never jumps to centre itself.
// While dragged it stays inside the box spanned by areaMin and areaMax (corners in either
// order), so a level can keep a piece off places that would skip the puzzle.
class DragDrop : public sw::Component {
public:
    sw::Ref<sw::SceneObject> correctForm;  // linked to the piece by the level; not read here
    sw::Vec2 areaMin{-1000, -1000};
    sw::Vec2 areaMax{1000, 1000};
    bool moving = false;
    bool drag = true;
    float startPosX = 0;
    float startPosY = 0;

    void onPointerDown() override;
    void update() override;
    void onPointerUp() override;

    void NoDrag() { drag = false; }
    void Drag() { drag = true; }
};

}  // namespace stepwise
