/*
 * Counts a cooldown down by frame time and fires once it is at or below zero. Left of the marker's
 * x, read once in awake, the cooldown stands still.
 */
#include "pieces/laser_gun.h"

#include "core/log.h"
#include "game/one_shot.h"
#include "pieces/marker.h"
#include "scene/scene.h"
#include "scene/time.h"

namespace stepwise {

void LaserGun::awake() { initialPosInVector = markerX(initialPos, initialPosInVector); }

void LaserGun::update() {
    if (transform().position().x < initialPosInVector) {
        scene().log().info("Not Moved yet");
        return;
    }
    if (timeBtwShots <= 0) {
        playOneShot(*this, laserShotSFX, SFXSoundVolume);
        const sw::Vec3 muzzle = shotPoint ? shotPoint->transform().position() : transform().position();
        // The gun's own rotation, so a turned gun fires the way it points.
        if (!projectile.empty()) scene().spawn(projectile.path, muzzle, transform().rotation());
        // The firing frame subtracts nothing: from 0.5 with frames of 0.2 seconds it goes 0.3,
        // 0.1, -0.1, and the fourth frame after the shot fires again.
        timeBtwShots = startTimeBtwShots;
    } else {
        timeBtwShots -= static_cast<float>(scene().time().deltaTime);
    }
}

}  // namespace stepwise
