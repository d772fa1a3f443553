/*
 * Handles both ends of a course visit: the door fades into the scene, and the goal celebrates the
 * arrival.
 */
#include "sidescroller/course_goal.h"

#include "game/one_shot.h"
#include "menus/transition.h"
#include "physics/collider.h"
#include "scene/engine.h"
#include "scene/transform.h"
#include "sidescroller/character.h"

namespace stepwise {

void CourseGoal::onTriggerEnter(sw::Collider& other) {
    // The character class is abstract, so this matches either steering variant; reached turns
    // every later entry away.
    if (reached || !other.object().getComponent<SideScrollerCharacter>()) return;
    reached = true;
    playOneShot(*this, winningSFX, SFXSoundVolume);
    if (!winningVFX.empty()) scene().spawn(winningVFX.path, transform().position());
    if (panel) panel->setActive(true);
}

void SideScrollerDoor::Open() {
    playOneShot(*this, onClickSFX, SFXSoundVolume);
    startSequence(fadeAndLoad(engine(), transitionAnim, SceneTarget::named(kScene)));
}

}  // namespace stepwise
