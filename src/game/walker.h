#pragma once
#include "scene/assets.h"
#include "scene/component.h"
#include "scene/math.h"
#include "scene/ref.h"
#include "scene/scene_object.h"

namespace sw {
class RigidBody;
class Animator;
}  // namespace sw

namespace stepwise {

// What the three walkers (`Player`, `PlayerAtLevel2`, `PlayerATCreate`) share: their fields of
// movement, the walk, the ground test, the jump, go and reset, the turns and the spawns. Each
// walker adds its own fields and its own contact rules.
class Walker : public sw::Component {
public:
    float speed = 0;
    bool setGo = false;
    bool setAfterClick = false;
    bool moveLeft = true;  // true walks towards +x: the name reads opposite to its effect
    bool isGrounded = false;
    sw::Ref<sw::SceneObject> groundCheck;
    float checkRadius = 0;
    sw::LayerMask whatIsGround;
    float jumpForce = 0;
    sw::Vec3 startPos{};
    sw::Vec3 footPos{};
    sw::Ref<sw::SceneObject> startPosition;
    sw::Ref<sw::RigidBody> myRigidBody2D;
    sw::Ref<sw::Animator> anim;
    sw::AudioClip jumpSFX, winningSFX, onClickSFX;
    float SFXSoundVolume = 0.7f;
    sw::Prefab jumpEffect, winningVFX;

    void start() override;
    // The walking step: the markers copied, then a step along the direction while going.
    void update() override;
    // The ground test.
    void fixedUpdate() override;

    // Needs go pressed since the last reset; the horizontal speed is dropped.
    void Jump();

protected:
    // Go and reset as every walker has them; each walker's operation adds its own.
    void go();
    void reset();
    // An arrow's turn: the direction set and the picture mirrored once more.
    void turn(bool towardsPlusX);
    // The winning sound and effect at the exit.
    void celebrate();
    void spawnHere(const sw::Prefab& effect);
};

}  // namespace stepwise
