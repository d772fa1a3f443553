#pragma once
#include "game/walker.h"
#include "scene/sequence.h"

namespace sw {
class Collider;
}

namespace stepwise {

// The walker of the level editor: it tries the course on go and goes back to its start marker
// on reset, where its body turns kinematic so the course can be edited around it. It knows
// only the exit and the two arrows: it cannot die and unlocks nothing.
class PlayerATCreate : public Walker {
public:
    sw::Ref<sw::SceneObject> dragUpPanel;
    sw::Ref<sw::SceneObject> uPButtonPanel;

    void onTriggerEnter(sw::Collider& other) override;

    void SetGoOnClick();
    void ResetPlayerPos();

private:
    sw::Sequence IsKinematic(int goesAtReset);
    void setKinematic(bool kinematic);

    // Counts the goes, so a kinematic step that a reset left pending knows a go came after it.
    int goes_ = 0;
};

}  // namespace stepwise
