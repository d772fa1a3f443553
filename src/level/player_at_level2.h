#pragma once
#include "game/walker.h"

namespace sw {
class Collider;
class Text;
}  // namespace sw

namespace stepwise {

// The walker of the timed level: walks, jumps and answers go and reset as the ordinary walker
// does, runs a clock on game time and keeps the lowest finishing time as the best.
class PlayerAtLevel2 : public Walker {
public:
    float timeStart = 0;
    sw::Ref<sw::Text> textBox;
    sw::Ref<sw::Text> newLowScoreDisplay;
    sw::Ref<sw::Text> highScoreText;
    bool timerActive = false;
    sw::Ref<sw::SceneObject> onReachDestUI;
    sw::AudioClip deathSFX;
    sw::Prefab deathVFX, bloodStain;

    void start() override;
    void update() override;
    void onTriggerEnter(sw::Collider& other) override;

    void SetGoOnClick();
    void ResetPlayerPos();
    void timeStartButton();
    void timeResetButton();

private:
    void recordBestTime();
};

}  // namespace stepwise
