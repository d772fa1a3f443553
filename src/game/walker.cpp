/*
 * Moves a walker under two flags: go sets setGo, which lets update take steps, and setAfterClick,
 * which unlocks Jump; reset clears both and returns to startPos. Each frame update first copies
 * the marker positions, even while standing, so reset and Jump work from the latest startPos and
 * footPos. Steps move the transform directly, while a jump sets the rigid body's velocity.
 */
#include "game/walker.h"

#include "anim/animator.h"
#include "game/ground_check.h"
#include "game/one_shot.h"
#include "physics/rigid_body.h"
#include "scene/engine.h"

namespace stepwise {

void Walker::start() { myRigidBody2D.reset(object().getComponent<sw::RigidBody>()); }

void Walker::update() {
    if (startPosition) startPos = startPosition->transform().position();
    if (groundCheck) footPos = groundCheck->transform().position();
    if (!setGo) return;
    // Scaled by the frame time, so pace does not depend on frame rate: speed 2 with deltaTime 0.02
    // gives a step of 0.04.
    const float step = speed * static_cast<float>(scene().time().deltaTime);
    // Only the rightward step shows the walk: the leftward one leaves the animation as it is.
    if (moveLeft) {
        if (anim) anim->setBool("IsWalking", true);
        transform().translate({step, 0, 0});
    } else {
        transform().translate({-step, 0, 0});
    }
}

void Walker::fixedUpdate() {
    if (!groundCheck) return;
    isGrounded = touchesGround(*this, groundCheck, checkRadius, whatIsGround);
}

void Walker::Jump() {
    if (!setAfterClick) return;
    playOneShot(*this, jumpSFX, SFXSoundVolume);
    if (!jumpEffect.empty()) scene().spawn(jumpEffect.path, footPos);
    if (myRigidBody2D) myRigidBody2D->setVelocity({0, jumpForce});
}

void Walker::go() {
    playOneShot(*this, onClickSFX, SFXSoundVolume);
    setGo = true;
    setAfterClick = true;
}

void Walker::reset() {
    playOneShot(*this, onClickSFX, SFXSoundVolume);
    moveLeft = true;
    setGo = false;
    setAfterClick = false;
    if (anim) anim->setBool("IsWalking", false);
    transform().setPosition(startPos);
}

void Walker::turn(bool towardsPlusX) {
    moveLeft = towardsPlusX;
    const sw::Vec3 s = transform().localScale();
    // The sign flips on each call whatever the direction: an x scale of 1 becomes -1, then 1
    // again.
    transform().setLocalScale({-s.x, s.y, s.z});
}

void Walker::celebrate() {
    playOneShot(*this, winningSFX, SFXSoundVolume);
    spawnHere(winningVFX);
}

void Walker::spawnHere(const sw::Prefab& effect) {
    if (!effect.empty()) scene().spawn(effect.path, transform().position());
}

}  // namespace stepwise
