/*
 * Binds the side-scroller's components to names in the TypeRegistry. Both characters go through
 * the registerCharacter template, so they expose the same members under the same names and differ
 * only in the type name. The other types are registered directly, each with its own chain.
 */
#include "anim/animator.h"
#include "data/field_traits.h"
#include "physics/rigid_body.h"
#include "ui/text.h"
#include "sidescroller/character.h"
#include "sidescroller/clouds.h"
#include "sidescroller/course_goal.h"
#include "sidescroller/steering_choice.h"

namespace stepwise {

namespace {
// C has to derive from SideScrollerCharacter, which declares the members named here. A member
// added to that base needs one more line here to be bound for both variants.
template <class C>
void registerCharacter(sw::TypeRegistry& types, const char* name) {
    sw::registerType<C>(types, name)
        .state("maxSpeed", &C::maxSpeed)
        .state("jumpForce", &C::jumpForce)
        .field("groundCheck", &C::groundCheck)
        .field("whatIsGround", &C::whatIsGround)
        .state("lookingRight", &C::lookingRight)
        .state("doubleJump", &C::doubleJump)
        .state("rb2d", &C::rb2d)
        .state("anim", &C::anim)
        .state("isGrounded", &C::isGrounded)
        .state("boostsUsed", &C::boostsUsed)
        .op("Flip", &C::Flip);
}
}  // namespace

void registerSidescrollerTypes(sw::TypeRegistry& types) {
    registerCharacter<PlayerController>(types, "PlayerController");
    registerCharacter<PlayerController_m>(types, "PlayerController_m");
    sw::registerType<DestroyCloud>(types, "DestroyCloud").op("DestroyIt", &DestroyCloud::DestroyIt);
    // DestroyCloud_m does not derive from DestroyCloud, so it binds a DestroyIt of its own.
    sw::registerType<DestroyCloud_m>(types, "DestroyCloud_m").op("DestroyIt", &DestroyCloud_m::DestroyIt);
    sw::registerType<Instantiation>(types, "Instantiation");
    // awake works touch out afresh, so a value set before it runs does not last.
    sw::registerType<SteeringChoice>(types, "SteeringChoice")
        .field("touchObjects", &SteeringChoice::touchObjects)
        .field("keyboardObjects", &SteeringChoice::keyboardObjects)
        .field("touchParts", &SteeringChoice::touchParts)
        .field("keyboardParts", &SteeringChoice::keyboardParts)
        .state("touch", &SteeringChoice::touch);
    // While reached is true, onTriggerEnter returns at once, so a goal restored with it set would
    // not cheer again.
    sw::registerType<CourseGoal>(types, "CourseGoal")
        .field("panel", &CourseGoal::panel)
        .field("winningSFX", &CourseGoal::winningSFX)
        .field("winningVFX", &CourseGoal::winningVFX)
        .field("SFXSoundVolume", &CourseGoal::SFXSoundVolume)
        .field("summary", &CourseGoal::summary)
        .state("reached", &CourseGoal::reached);
    // The scene to load is the constant kScene and has no name here.
    sw::registerType<SideScrollerDoor>(types, "SideScrollerDoor")
        .field("transitionAnim", &SideScrollerDoor::transitionAnim)
        .field("onClickSFX", &SideScrollerDoor::onClickSFX)
        .field("SFXSoundVolume", &SideScrollerDoor::SFXSoundVolume)
        .op("Open", &SideScrollerDoor::Open);
}

}  // namespace stepwise
