#include "level/player.h"

#include "anim/animator.h"
#include "game/ground_check.h"
#include "game/one_shot.h"
#include "level/health.h"
#include "level/progress.h"
#include "physics/collider.h"
#include "physics/physics_world.h"
#include "physics/rigid_body.h"
#include "scene/engine.h"

namespace stepwise {

void Player::start() { myRigidBody2D.reset(object().getComponent<sw::RigidBody>()); }

void Player::update() {
    if (startPosition) startPos = startPosition->transform().position();
    if (groundCheck) footPos = groundCheck->transform().position();
    const float step = speed * static_cast<float>(scene().time().deltaTime);
    if (moveLeft && setGo) {
        if (anim) anim->setBool("IsWalking", true);
        transform().translate({step, 0, 0});
    }
    if (!moveLeft && setGo) transform().translate({-step, 0, 0});
}

void Player::fixedUpdate() {
    if (!groundCheck) return;
    isGrounded = touchesGround(*this, groundCheck, checkRadius, whatIsGround);
}

void Player::onTriggerEnter(sw::Collider& other) {
    const std::string& tag = other.object().tag();
    if (tag == "ExitGround") {
        completeLevel(true);
    } else if (tag == "ExitGroundAtLastLevel") {
        completeLevel(false);
    } else if (tag == "Emoji") {
        playOneShot(*this, emojiSFX, SFXSoundVolume);
        spawnHere(EmojiVFX);
    } else if (tag == "HitBox") {
        emptyLives();
        playOneShot(*this, deathSFX, SFXSoundVolume);
        spawnHere(deathVFX);
    } else if (tag == "UpArrow" && isGrounded) {
        Jump();
    } else if (tag == "LeftArrow" && setAfterClick) {
        moveLeft = false;
        sw::Vec3 s = transform().localScale();
        transform().setLocalScale({-s.x, s.y, s.z});
    } else if (tag == "RightArrow" && setAfterClick) {
        moveLeft = true;
        sw::Vec3 s = transform().localScale();
        transform().setLocalScale({-s.x, s.y, s.z});
    } else if (tag == "DamageThings") {
        Die();
        emptyLives();
    }
}

void Player::completeLevel(bool recordProgress) {
    playOneShot(*this, winningSFX, SFXSoundVolume);
    spawnHere(winningVFX);
    if (recordProgress) recordLevelCompleted(engine());
    scene().destroy(object());
    if (recordProgress) {
        if (onReachDestUI) onReachDestUI->setActive(true);
    } else if (releaseDateUI) {
        releaseDateUI->setActive(true);
    }
}

void Player::emptyLives() {
    if (Health* health = scene().findFirst<Health>()) {
        health->health = 0;
        health->ShowDeathPopUp();
    }
}

void Player::SetGoOnClick() {
    playOneShot(*this, onClickSFX, SFXSoundVolume);
    setGo = true;
    setAfterClick = true;
}

void Player::ResetPlayerPos() {
    playOneShot(*this, onClickSFX, SFXSoundVolume);
    ++resets;
    moveLeft = true;
    setGo = false;
    setAfterClick = false;
    transform().setPosition(startPos);
    if (anim) anim->setBool("IsWalking", false);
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

void Player::Jump() {
    if (!setAfterClick) return;
    playOneShot(*this, jumpSFX, SFXSoundVolume);
    if (!jumpEffect.empty()) scene().spawn(jumpEffect.path, footPos);
    if (myRigidBody2D) myRigidBody2D->setVelocity({0, jumpForce});
}

void Player::spawnHere(const sw::Prefab& effect) {
    if (!effect.empty()) scene().spawn(effect.path, transform().position());
}

}  // namespace stepwise
