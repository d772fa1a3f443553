#include "editor/player_at_create.h"

#include "game/tags.h"
#include "physics/collider.h"
#include "physics/rigid_body.h"
#include "scene/engine.h"

namespace stepwise {

namespace {
constexpr double kSettleSeconds = 0.3;
}

void PlayerATCreate::onTriggerEnter(sw::Collider& other) {
    const std::string& tag = other.object().tag();
    if (tag == tags::kExitGround) {
        celebrate();
        scene().destroy(object());
    } else if (tag == tags::kUpArrow && isGrounded) {
        Jump();
    } else if (tag == tags::kLeftArrow && setAfterClick) {
        turn(false);
    }
}

void PlayerATCreate::SetGoOnClick() {
    go();
    ++goes_;
    if (dragUpPanel) dragUpPanel->setActive(false);
    if (uPButtonPanel) uPButtonPanel->setActive(true);
    setKinematic(false);
}

void PlayerATCreate::ResetPlayerPos() {
    // A hidden walker has had no frame to copy its marker in.
    if (!object().activeInHierarchy() && startPosition) startPos = startPosition->transform().position();
    reset();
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
