#pragma once
#include <vector>

#include "scene/component.h"
#include "scene/ref.h"
#include "scene/scene_object.h"

namespace stepwise {

// Walks a new player through a fixed row of tutorial boxes: one at a time, the continue button
// moves on, and after the last box the button goes away.
class TutorialDialogueSystem : public sw::Component {
public:
    std::vector<sw::Ref<sw::SceneObject>> dialogueBoxes;
    sw::Ref<sw::SceneObject> continueButton;
    int i = 0;

    void update() override;

    void Continue();
};

}  // namespace stepwise
