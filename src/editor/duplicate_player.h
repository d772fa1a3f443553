#pragma once
#include "scene/assets.h"
#include "scene/component.h"
#include "scene/math.h"
#include "scene/ref.h"
#include "scene/scene_object.h"

namespace stepwise {

// The editor's second figure of the walker: it stands on its own start while the course is
// edited and dies when a hazard touches it, which empties the editor's hearts.
class duplicatePlayer : public sw::Component {
public:
    sw::Vec3 duplicatePlayerStartPosVector3{};
    sw::Ref<sw::SceneObject> duplicatePlayerStartPos;
    sw::AudioClip deathSFX;
    sw::Prefab deathVFX;
    float SFXSoundVolume = 0.7f;

    void awake() override;
    void onTriggerEnter(sw::Collider& other) override;

    void ResetDuplicatePlayerPos();
    void Die();
};

}  // namespace stepwise
