#pragma once
#include "scene/assets.h"
#include "scene/component.h"
#include "scene/math.h"
#include "scene/ref.h"
#include "scene/scene_object.h"
#include "scene/sequence.h"

namespace sw {
class RigidBody;
class Animator;
}  // namespace sw

namespace stepwise {

// The walker of the level editor: it tries the course on go and goes back to its start marker
// on reset, where its body turns kinematic so the course can be edited around it. It knows
// only the exit and the two arrows: it cannot die and unlocks nothing.
class PlayerATCreate : public sw::Component {
public:
    float speed = 0;
    bool setGo = false;
    bool setAfterClick = false;
    bool moveLeft = true;  // true walks towards +x: the name reads opposite to its effect
    sw::Ref<sw::SceneObject> dragUpPanel;
    sw::Ref<sw::SceneObject> uPButtonPanel;
    sw::Ref<sw::SceneObject> startPosition;
    sw::Vec3 startPos{};
    bool isGrounded = false;
    sw::Ref<sw::SceneObject> groundCheck;
    float checkRadius = 0;
    sw::LayerMask whatIsGround;
    float jumpForce = 0;
    sw::Vec3 footPos{};
    sw::Ref<sw::RigidBody> myRigidBody2D;
    sw::Ref<sw::Animator> anim;
    sw::AudioClip jumpSFX, winningSFX, onClickSFX;
    float SFXSoundVolume = 0.7f;
    sw::Prefab jumpEffect, winningVFX;

    void start() override;
    void update() override;
    void fixedUpdate() override;
    void onTriggerEnter(sw::Collider& other) override;

    void SetGoOnClick();
    void ResetPlayerPos();
    void Jump();

private:
    sw::Sequence IsKinematic(int goesAtReset);
    void setKinematic(bool kinematic);

    // Counts the goes, so a kinematic step that a reset left pending knows a go came after it.
    int goes_ = 0;
};

}  // namespace stepwise
