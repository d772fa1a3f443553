/*
 * Answers a draggable object entering the trigger with a sound, plus an effect and a camera shake
 * where these are set.
 */
#include "pieces/circle_that_drop.h"

#include "game/one_shot.h"
#include "game/tags.h"
#include "physics/collider.h"
#include "pieces/camera_shake.h"
#include "scene/scene.h"
#include "scene/time.h"

namespace stepwise {

void CircleThatDrop::onTriggerEnter(sw::Collider& other) {
    if (!other.object().compareTag(tags::kDraggable)) return;
    playOneShot(*this, collisonSFX, SFXSoundVolume);
    if (!collisionVFX.empty()) scene().spawn(collisionVFX.path, transform().position());
    // Shake scales a random 0.1 to 1 by the magnitude, so for 0.15 seconds the camera's local x
    // and y lie between 0.04 and 0.4.
    if (cameraShake) startSequence(cameraShake->Shake(0.15f, 0.4f));
}

}  // namespace stepwise
