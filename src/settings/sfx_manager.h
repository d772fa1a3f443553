#pragma once
#include "scene/component.h"
#include "scene/ref.h"
#include "scene/scene_object.h"

namespace stepwise {

// Holds the two sound buttons of a screen for the scene's own wiring; it clears its flag and
// nothing else: the mute switch itself is MasterVolumeSetting.
class SFXManager : public sw::Component {
public:
    void start() override { isMuted = false; }

    sw::Ref<sw::SceneObject> muteButton;
    sw::Ref<sw::SceneObject> unMuteButton;
    bool isMuted = false;
};

}  // namespace stepwise
