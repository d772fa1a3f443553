#include "anim/animator.h"
#include "data/field_traits.h"
#include "physics/rigid_body.h"
#include "sidescroller/character.h"
#include "sidescroller/clouds.h"

namespace stepwise {

namespace {
template <class C>
void registerCharacter(sw::TypeRegistry& types, const char* name) {
    sw::registerType<C>(types, name)
        .field("maxSpeed", &C::maxSpeed)
        .field("jumpForce", &C::jumpForce)
        .field("groundCheck", &C::groundCheck)
        .field("whatIsGround", &C::whatIsGround)
        .field("lookingRight", &C::lookingRight)
        .state("doubleJump", &C::doubleJump)
        .state("rb2d", &C::rb2d)
        .state("anim", &C::anim)
        .state("isGrounded", &C::isGrounded)
        .op("Flip", &C::Flip);
}
}  // namespace

void registerSidescrollerTypes(sw::TypeRegistry& types) {
    registerCharacter<PlayerController>(types, "PlayerController");
    registerCharacter<PlayerController_m>(types, "PlayerController_m");
    sw::registerType<DestroyCloud>(types, "DestroyCloud").op("DestroyIt", &DestroyCloud::DestroyIt);
    sw::registerType<DestroyCloud_m>(types, "DestroyCloud_m").op("DestroyIt", &DestroyCloud_m::DestroyIt);
    sw::registerType<Instantiation>(types, "Instantiation");
}

}  // namespace stepwise
