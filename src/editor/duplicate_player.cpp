/*
 * Remembers the start marker's position for later resets, and turns a touch by a damaging object
 * into a death that also zeroes the scene's Health and shows its popup.
 */
#include "editor/duplicate_player.h"

#include "game/one_shot.h"
#include "game/tags.h"
#include "level/health.h"
#include "physics/collider.h"
#include "scene/scene.h"

namespace stepwise {

void duplicatePlayer::awake() {
    // Copied once, so moving the marker later does not move the reset position.
    if (duplicatePlayerStartPos) duplicatePlayerStartPosVector3 = duplicatePlayerStartPos->transform().position();
}

void duplicatePlayer::ResetDuplicatePlayerPos() { transform().setPosition(duplicatePlayerStartPosVector3); }

void duplicatePlayer::onTriggerEnter(sw::Collider& other) {
    if (other.object().tag() != tags::kDamageThings) return;
    Health* health = scene().findFirst<Health>();
    // The figure dies even in a scene without a Health.
    Die();
    if (!health) return;
    health->health = 0;
    health->ShowDeathPopUp();
}

void duplicatePlayer::Die() {
    playOneShot(*this, deathSFX, SFXSoundVolume);
    if (!deathVFX.empty()) scene().spawn(deathVFX.path, transform().position());
    scene().destroy(object());
}

}  // namespace stepwise
