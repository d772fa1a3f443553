#include "editor/player_at_create.h"

#include "anim/animator.h"
#include "game/ground_check.h"
#include "game/one_shot.h"
#include "physics/collider.h"
#include "physics/physics_world.h"
#include "physics/rigid_body.h"
#include "scene/engine.h"

namespace stepwise {

namespace {
constexpr double kSettleSeconds = 0.3;
}

void PlayerATCreate::start() { myRigidBody2D.reset(object().getComponent<sw::RigidBody>()); }

void PlayerATCreate::update() {
    if (startPosition) startPos = startPosition->transform().position();
    if (groundCheck) footPos = groundCheck->transform().position();
    if (!setGo) return;
    const float step = speed * static_cast<float>(scene().time().deltaTime);
    if (moveLeft) {
        if (anim) anim->setBool("IsWalking", true);
        transform().translate({step, 0, 0});
    } else {
        transform().translate({-step, 0, 0});
    }
}

void PlayerATCreate::fixedUpdate() {
    if (!groundCheck) return;
    isGrounded = touchesGround(*this, groundCheck, checkRadius, whatIsGround);
}

void PlayerATCreate::onTriggerEnter(sw::Collider& other) {
    const std::string& tag = other.object().tag();
    if (tag == "ExitGround") {
        playOneShot(*this, winningSFX, SFXSoundVolume);
        if (!winningVFX.empty()) scene().spawn(winningVFX.path, transform().position());
        scene().destroy(object());
    } else if (tag == "UpArrow" && isGrounded) {
        Jump();
    } else if (tag == "LeftArrow" && setAfterClick) {
        moveLeft = false;
        sw::Vec3 s = transform().localScale();
        transform().setLocalScale({-s.x, s.y, s.z});
    }
}

void PlayerATCreate::Jump() {
    if (!setAfterClick) return;
    playOneShot(*this, jumpSFX, SFXSoundVolume);
    if (!jumpEffect.empty()) scene().spawn(jumpEffect.path, footPos);
    if (myRigidBody2D) myRigidBody2D->setVelocity({0, jumpForce});
}

void PlayerATCreate::SetGoOnClick() {
    playOneShot(*this, onClickSFX, SFXSoundVolume);
    setGo = true;
    setAfterClick = true;
    ++goes_;
    if (dragUpPanel) dragUpPanel->setActive(false);
    if (uPButtonPanel) uPButtonPanel->setActive(true);
    setKinematic(false);
}

void PlayerATCreate::ResetPlayerPos() {
    playOneShot(*this, onClickSFX, SFXSoundVolume);
    moveLeft = true;
    setGo = false;
    setAfterClick = false;
    if (anim) anim->setBool("IsWalking", false);
    // A hidden walker has had no frame to copy its marker in.
    if (!object().activeInHierarchy() && startPosition) startPos = startPosition->transform().position();
    transform().setPosition(startPos);
    // A hidden walker has nothing to settle, and a sequence cannot run on it.
    if (object().activeInHierarchy())
        startSequence(IsKinematic(goes_));
    else
        setKinematic(true);
}

sw::Sequence PlayerATCreate::IsKinematic(int goesAtReset) {
    co_await sw::WaitSeconds{kSettleSeconds};
    // A go since the reset wants a walker that falls and collides, not one that floats.
    if (goes_ == goesAtReset) setKinematic(true);
}

void PlayerATCreate::setKinematic(bool kinematic) {
    // Go may come in the very click that shows the walker, before its start call has run.
    if (!myRigidBody2D) myRigidBody2D.reset(object().getComponent<sw::RigidBody>());
    if (myRigidBody2D) myRigidBody2D->setKinematic(kinematic);
}

}  // namespace stepwise
