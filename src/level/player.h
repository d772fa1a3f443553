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

// The walker of a puzzle level: waits on its start marker, walks on go, tests the ground
// every physics step, and follows the rules of the tagged things it touches.
class Player : public sw::Component {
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
    sw::Ref<sw::SceneObject> onReachDestUI;
    sw::Ref<sw::SceneObject> releaseDateUI;
    sw::Ref<sw::RigidBody> myRigidBody2D;
    sw::Ref<sw::Animator> anim;
    sw::AudioClip jumpSFX, winningSFX, deathSFX, onClickSFX, emojiSFX;
    sw::Prefab EmojiVFX;
    float SFXSoundVolume = 0.7f;
    sw::Prefab jumpEffect, winningVFX, deathVFX, bloodStain;
    sw::Ref<sw::SceneObject> circleHolder;
    int resets = 0;  // how often it was put back on its start mark: a portal's wait drops a move made before

    void start() override;
    void update() override;
    void fixedUpdate() override;
    void onTriggerEnter(sw::Collider& other) override;

    void SetGoOnClick();
    void ResetPlayerPos();
    void SetCircleHolderFalse();
    void Die();
    void Jump();

private:
    void spawnHere(const sw::Prefab& effect);
    void completeLevel(bool recordProgress);
    void emptyLives();
};

}  // namespace stepwise
