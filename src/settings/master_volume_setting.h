#pragma once
#include "scene/component.h"

namespace stepwise {

// The mute switch: pauses every sound of the game, and remembers the choice between runs.
class MasterVolumeSetting : public sw::Component {
public:
    void MutePressed();

    void start() override;

    bool isMuted = false;

private:
    void apply();
};

}  // namespace stepwise
