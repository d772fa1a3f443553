#pragma once
#include <string>

#include "scene/component.h"
#include "scene/ref.h"
#include "scene/scene_object.h"

namespace stepwise {

// The see-through piece that shows where one piece goes. It stays hidden behind the hint button
// until the player has failed two runs of the level, so the answer is never given at the start.
// Runs are counted per level for the whole run of the game: a retry or restart reloads the scene.
class HintGhost : public sw::Component {
public:
    sw::Ref<sw::SceneObject> ghost;
    sw::Ref<sw::SceneObject> walker;

    void update() override;

    void HintButton();
    void ContinueButton();

    // Runs of this level that ended without the walker reaching the exit.
    int failedRuns() const;
    static constexpr int kFailuresBeforeGhost = 2;
    // A new game run starts counting again (tests, two engines in one process).
    static void forgetRuns();

private:
    bool walkerGoing() const;
    bool wasGoing_ = false;
};

}  // namespace stepwise
