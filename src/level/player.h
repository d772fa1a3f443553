#pragma once
#include "game/walker.h"

namespace sw {
class Collider;
}

namespace stepwise {

// The walker of a puzzle level: waits on its start marker, walks on go, tests the ground
// every physics step, and follows the rules of the tagged things it touches.
class Player : public Walker {
public:
    sw::Ref<sw::SceneObject> onReachDestUI;
    sw::Ref<sw::SceneObject> releaseDateUI;
    sw::AudioClip deathSFX, emojiSFX;
    sw::Prefab EmojiVFX;
    sw::Prefab deathVFX, bloodStain;
    sw::Ref<sw::SceneObject> circleHolder;
    int resets = 0;  // how often it was put back on its start mark: a portal's wait drops a move made before

    void onTriggerEnter(sw::Collider& other) override;

    void SetGoOnClick();
    void ResetPlayerPos();
    void SetCircleHolderFalse();
    void Die();

private:
    void completeLevel(bool recordProgress);
    void emptyLives();
};

}  // namespace stepwise
