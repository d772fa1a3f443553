#pragma once
#include "scene/assets.h"
#include "scene/component.h"
#include "scene/ref.h"
#include "scene/scene_object.h"
#include "scene/sequence.h"

namespace stepwise {

// A trigger that sends the walker to its destination half a second after it enters.
class PortalController : public sw::Component {
public:
    sw::Ref<sw::SceneObject> Portal;  // destination
    sw::Ref<sw::SceneObject> Player;  // the walker that is moved
    sw::AudioClip PortalSFX;
    float SFXSoundVolume = 0.7f;

    static constexpr double kDelaySeconds = 0.5;

    void onTriggerEnter(sw::Collider& other) override;

private:
    sw::Sequence Teleport();
};

}  // namespace stepwise
