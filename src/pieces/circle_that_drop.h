#pragma once
#include "scene/assets.h"
#include "scene/component.h"
#include "scene/ref.h"

namespace stepwise {

class CameraShake;

// A circle with a trigger: a dragged piece landing in it is heard, seen and felt.
class CircleThatDrop : public sw::Component {
public:
    sw::Ref<CameraShake> cameraShake;
    sw::Prefab collisionVFX;
    sw::AudioClip collisonSFX;
    float SFXSoundVolume = 1.0f;

    void onTriggerEnter(sw::Collider& other) override;
};

}  // namespace stepwise
