/*
 * Moves a side-scroller character from input that two subclasses supply. update turns button
 * presses into forces, while fixedUpdate sets the running speed, looks for ground and feeds the
 * animator. They share isGrounded and doubleJump: fixedUpdate refreshes both, and update decides
 * by them whether a jump or boost is allowed. start has to come first, since it fetches the body
 * and the animator; steps that need one that is absent are skipped.
 */
#include "sidescroller/character.h"

#include <algorithm>
#include <cmath>

#include "anim/animator.h"
#include "input/input.h"
#include "physics/physics_types.h"
#include "physics/physics_world.h"
#include "physics/rigid_body.h"
#include "scene/engine.h"
#include "scene/transform.h"

namespace stepwise {

namespace {
const sw::Input* inputOf(const sw::Component& c) { return c.engine().service<sw::Input>(); }
}  // namespace

void SideScrollerCharacter::start() {
    rb2d.reset(object().getComponent<sw::RigidBody>());
    anim.reset(object().getComponent<sw::Animator>());
}

void SideScrollerCharacter::update() {
    // Buttons are read per frame, where a press is seen exactly once; the forces act in the
    // next physics step.
    if (jumpWentDown() && (isGrounded || !doubleJump)) {
        if (rb2d) rb2d->addForce({0, jumpForce}, sw::ForceMode::Force);
        // A jump from the ground does not come in here, so the one air jump is still to be had
        // after it.
        if (!doubleJump && !isGrounded) {
            doubleJump = true;
            spawnCloud();
        }
    }
    if (boostWentDown() && !isGrounded) {
        if (rb2d) rb2d->addForce({0, -jumpForce}, sw::ForceMode::Force);
        // Nothing caps the boosts in one flight, unlike the air jump.
        ++boostsUsed;
        spawnCloud();
    }
}

void SideScrollerCharacter::fixedUpdate() {
    // isGrounded still holds the previous step's result here, so the air jump comes back one step
    // after the ground is found.
    if (isGrounded) doubleJump = false;
    const float h = std::clamp(horizontalInput(), -1.0f, 1.0f);
    if (anim) anim->setFloat("Speed", std::fabs(h));
    // Only x is replaced; y is kept so that jumps and falls go on. With h = -0.5 and maxSpeed 6, x
    // becomes -3.
    if (rb2d) rb2d->setVelocity({h * maxSpeed, rb2d->velocity().y});
    auto* physics = engine().service<sw::PhysicsWorld>();
    isGrounded = groundCheck && physics &&
                 physics->overlapCircle(groundCheck->transform().position().xy(), kGroundRadius, whatIsGround);
    if (anim) anim->setBool("IsGrounded", isGrounded);
    // With h at 0 neither test holds, so a standing character keeps facing the way it last ran.
    if ((h > 0 && !lookingRight) || (h < 0 && lookingRight)) Flip();
    if (anim && rb2d) anim->setFloat("vSpeed", rb2d->velocity().y);
}

void SideScrollerCharacter::onCollisionEnter(const sw::Collision& collision) {
    if (collision.relativeVelocity.length() > kCloudSpeed) spawnCloud();
}

void SideScrollerCharacter::Flip() {
    lookingRight = !lookingRight;
    const sw::Vec3 s = transform().localScale();
    transform().setLocalScale({-s.x, s.y, s.z});
}

void SideScrollerCharacter::spawnCloud() {
    scene().spawn(kCloudTemplate, transform().position(), transform().rotation());
}

float PlayerController::horizontalInput() const {
    const sw::Input* in = inputOf(*this);
    return in ? in->namedAxis("Horizontal") : 0;
}
bool PlayerController::jumpWentDown() const {
    const sw::Input* in = inputOf(*this);
    return in && in->namedButtonWentDown("Jump");
}
bool PlayerController::boostWentDown() const {
    const sw::Input* in = inputOf(*this);
    return in && in->namedButtonWentDown("Vertical");
}

float PlayerController_m::horizontalInput() const {
    const sw::Input* in = inputOf(*this);
    return in ? in->virtualAxis("Horizontal") : 0;
}
bool PlayerController_m::jumpWentDown() const {
    const sw::Input* in = inputOf(*this);
    return in && in->virtualButtonWentDown("Jump");
}
bool PlayerController_m::boostWentDown() const {
    const sw::Input* in = inputOf(*this);
    return in && in->virtualButtonWentDown("Boost");
}

}  // namespace stepwise
