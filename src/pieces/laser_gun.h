#pragma once
#include "scene/assets.h"
#include "scene/component.h"
#include "scene/ref.h"
#include "scene/scene_object.h"

namespace sw {
class Animator;
}

namespace stepwise {

// Fires its projectile template from the muzzle at a fixed interval, once the gun stands at
// or right of its marker.
class LaserGun : public sw::Component {
public:
    sw::Prefab projectile;
    sw::Ref<sw::SceneObject> shotPoint;
    sw::Ref<sw::Animator> camAnim;
    float timeBtwShots = 0;
    float startTimeBtwShots = 0;
    sw::Ref<sw::SceneObject> initialPos;
    float initialPosInVector = 0;
    sw::AudioClip laserShotSFX;
    float SFXSoundVolume = 0.1f;

    void awake() override;
    void update() override;
};

}  // namespace stepwise
