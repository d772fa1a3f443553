/*
 * Turns the tag of whatever the walker touches into a game rule: exits finish the level, hazards
 * empty the lives, arrows steer it. onTriggerEnter runs at most one branch per contact and passes
 * the work to completeLevel, Die and emptyLives, or to moves inherited from Walker.
 */
#include "level/player.h"

#include "game/one_shot.h"
#include "game/tags.h"
#include "level/health.h"
#include "level/progress.h"
#include "physics/collider.h"
#include "scene/engine.h"

namespace stepwise {

void Player::onTriggerEnter(sw::Collider& other) {
    const std::string& tag = other.object().tag();
    if (tag == tags::kExitGround) {
        completeLevel(true);
    } else if (tag == tags::kExitGroundAtLastLevel) {
        completeLevel(false);
    } else if (tag == tags::kEmoji) {
        playOneShot(*this, emojiSFX, SFXSoundVolume);
        spawnHere(EmojiVFX);
    } else if (tag == tags::kHitBox) {
        // Unlike the kDamageThings branch, this one leaves the walker in the scene and drops no
        // blood stain.
        emptyLives();
        playOneShot(*this, deathSFX, SFXSoundVolume);
        spawnHere(deathVFX);
    } else if (tag == tags::kUpArrow && isGrounded) {
        Jump();
    } else if (tag == tags::kLeftArrow && setAfterClick) {
        turn(false);
    } else if (tag == tags::kRightArrow && setAfterClick) {
        turn(true);
    } else if (tag == tags::kDamageThings) {
        Die();
        emptyLives();
    }
}

void Player::completeLevel(bool recordProgress) {
    celebrate();
    if (recordProgress) recordLevelCompleted(engine());
    // The object lives until the end of the frame, so the panel references read below are still
    // valid.
    scene().destroy(object());
    if (recordProgress) {
        if (onReachDestUI) onReachDestUI->setActive(true);
    } else if (releaseDateUI) {
        releaseDateUI->setActive(true);
    }
}

void Player::emptyLives() {
    // A scene without a Health skips both the emptying and the death pop-up.
    if (Health* health = scene().findFirst<Health>()) {
        health->health = 0;
        health->ShowDeathPopUp();
    }
}

void Player::SetGoOnClick() { go(); }

void Player::ResetPlayerPos() {
    ++resets;
    reset();
}

void Player::SetCircleHolderFalse() {
    if (circleHolder) circleHolder->setActive(false);
}

void Player::Die() {
    playOneShot(*this, deathSFX, SFXSoundVolume);
    spawnHere(deathVFX);
    spawnHere(bloodStain);
    scene().destroy(object());
}

}  // namespace stepwise
