/*
 * Handles both ends of the course: Open plays the click and starts the fade that loads it, and
 * onTriggerEnter finishes it. The finish first stops the character, then writes the summary, plays
 * the effects and shows the panel.
 */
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
    if (reached || !other.object().getComponent<SideScrollerCharacter>()) return;
    reached = true;
    // Input no longer steers it (whichever way of steering it had): it stops here instead of
    // running on behind the panel.
    int boosts = 0;
    // An object may carry both steering variants, so each one found is disabled and their boosts
    // are added: 2 and 0 give 2.
    for (const auto& c : other.object().components())
        if (auto* runner = dynamic_cast<SideScrollerCharacter*>(c.get())) {
            boosts += runner->boostsUsed;
            runner->setEnabled(false);
        }
    // Keeping y lets a character that arrives in mid-air go on falling.
    if (auto* body = other.object().getComponent<sw::RigidBody>()) body->setVelocity({0, body->velocity().y});
    // The disabled character no longer sets this itself.
    if (auto* anim = other.object().getComponent<sw::Animator>()) anim->setFloat("Speed", 0);
    if (sw::Text* t = summary.get())
        t->text = boosts > 0 ? "You ran, jumped and boosted all the way to the flag."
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
