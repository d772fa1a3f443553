#pragma once
#include "scene/assets.h"
#include "scene/component.h"
#include "scene/ref.h"
#include "scene/scene_object.h"

namespace sw {
class RigidBody;
class Animator;
}  // namespace sw

namespace stepwise {

// The freely steered side-scroller character: runs under a horizontal input, jumps from the
// ground, jumps once more in the air, boosts downwards while airborne, and leaves a cloud
// behind an air jump, a boost and a hard collision. The two variants below differ only in
// where their input comes from.
class SideScrollerCharacter : public sw::Component {
public:
    float maxSpeed = 6;
    float jumpForce = 1000;
    sw::Ref<sw::SceneObject> groundCheck;
    sw::LayerMask whatIsGround;
    bool lookingRight = true;
    bool doubleJump = false;
    sw::Ref<sw::RigidBody> rb2d;
    sw::Ref<sw::Animator> anim;
    bool isGrounded = false;
    int boostsUsed = 0;  // for the finish panel, which says what the run took

    static constexpr float kGroundRadius = 0.15f;
    static constexpr float kCloudSpeed = 20;  // a collision faster than this leaves a cloud
    static constexpr const char* kCloudTemplate = "Prefabs/Cloud";

    void start() override;
    void update() override;
    void fixedUpdate() override;
    void onCollisionEnter(const sw::Collision& collision) override;

    void Flip();

protected:
    virtual float horizontalInput() const = 0;
    virtual bool jumpWentDown() const = 0;
    virtual bool boostWentDown() const = 0;

private:
    void spawnCloud();
};

// Keyboard and gamepad: the named inputs "Horizontal", "Jump" and "Vertical".
class PlayerController : public SideScrollerCharacter {
protected:
    float horizontalInput() const override;
    bool jumpWentDown() const override;
    bool boostWentDown() const override;
};

// On-screen touch controls: the virtual "Horizontal", "Jump" and "Boost".
class PlayerController_m : public SideScrollerCharacter {
protected:
    float horizontalInput() const override;
    bool jumpWentDown() const override;
    bool boostWentDown() const override;
};

}  // namespace stepwise
