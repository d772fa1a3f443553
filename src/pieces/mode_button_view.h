#pragma once
#include "scene/component.h"
#include "scene/math.h"
#include "scene/ref.h"
#include "scene/scene_object.h"

namespace sw {
class UiImage;
}

namespace stepwise {

// Lights the mode button whose mode is in force: the drag button while the level's first
// DragDrop may be dragged, the rotate button while its first DragToRotate turns.
class ModeButtonView : public sw::Component {
public:
    sw::Ref<sw::UiImage> image;
    bool rotateMode = false;  // this button stands for rotate mode
    sw::Color activeColor{1, 1, 1, 1};
    sw::Color idleColor{0.55f, 0.58f, 0.66f, 0.85f};
    sw::Ref<sw::SceneObject> marker;  // shown while the mode is in force

    void update() override;
};

}  // namespace stepwise
