#pragma once
#include "scene/assets.h"
#include "scene/component.h"
#include "scene/math.h"
#include "scene/ref.h"
#include "scene/scene_object.h"

namespace sw {
class RigidBody;
class Animator;
class Text;
}  // namespace sw

namespace stepwise {

// The walker of the timed level: walks, jumps and answers go and reset as the ordinary walker
// does, runs a clock on game time and keeps the lowest finishing time as the best.
class PlayerAtLevel2 : public sw::Component {
public:
    float timeStart = 0;
    sw::Ref<sw::Text> textBox;
    sw::Ref<sw::Text> newLowScoreDisplay;
    sw::Ref<sw::Text> highScoreText;
    bool timerActive = false;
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
    sw::Ref<sw::RigidBody> myRigidBody2D;
    sw::Ref<sw::Animator> anim;
    sw::AudioClip jumpSFX, deathSFX, winningSFX, onClickSFX;
    float SFXSoundVolume = 0.7f;
    sw::Prefab jumpEffect, winningVFX, deathVFX, bloodStain;

    void start() override;
    void update() override;
    void fixedUpdate() override;
    void onTriggerEnter(sw::Collider& other) override;

    void SetGoOnClick();
    void ResetPlayerPos();
    void timeStartButton();
    void timeResetButton();
    void Jump();

private:
    void spawnHere(const sw::Prefab& effect);
    void recordBestTime();
};

}  // namespace stepwise
