#include "sidescroller/course_goal.h"

#include "anim/animator.h"
#include "game/one_shot.h"
#include "physics/rigid_body.h"
#include "ui/text.h"
#include "menus/transition.h"
#include "physics/collider.h"
#include "scene/engine.h"
#include "scene/transform.h"
#include "sidescroller/character.h"

namespace stepwise {

void CourseGoal::onTriggerEnter(sw::Collider& other) {
    auto* runner = other.object().getComponent<SideScrollerCharacter>();
    if (reached || !runner) return;
    reached = true;
    // Input no longer steers it: it stops here instead of running on behind the panel.
    runner->setEnabled(false);
    if (auto* body = other.object().getComponent<sw::RigidBody>()) body->setVelocity({0, body->velocity().y});
    if (auto* anim = other.object().getComponent<sw::Animator>()) anim->setFloat("Speed", 0);
    if (sw::Text* t = summary.get())
        t->text = runner->boostsUsed > 0 ? "You ran, jumped and boosted all the way to the flag."
                                         : "You ran and jumped all the way to the flag.";
    playOneShot(*this, winningSFX, SFXSoundVolume);
    if (!winningVFX.empty()) scene().spawn(winningVFX.path, transform().position());
    if (panel) panel->setActive(true);
}

void SideScrollerDoor::Open() {
    playOneShot(*this, onClickSFX, SFXSoundVolume);
    startSequence(fadeAndLoad(engine(), transitionAnim, SceneTarget::named(kScene)));
}

}  // namespace stepwise
