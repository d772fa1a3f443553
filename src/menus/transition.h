#pragma once
#include <string>

#include "anim/animator.h"
#include "scene/ref.h"
#include "scene/sequence.h"

namespace sw {
class Engine;
}

namespace stepwise {

// Seconds between the "end" trigger and the load; every transition animation fits in it.
inline constexpr double kTransitionSeconds = 0.3;

// Where a transition leads: a scene by name, or the build index after the active one,
// worked out when the wait is over.
struct SceneTarget {
    std::string name;
    bool nextIndex = false;

    static SceneTarget named(std::string n) { return {std::move(n), false}; }
    static SceneTarget next() { return {"", true}; }
};

// Fires "end" on the fade, waits kTransitionSeconds of game time (never at time scale 0) and
// asks for the load. A load the build list refuses keeps the scene, so the fade comes back
// ("back") instead of leaving a black screen over it.
sw::Sequence fadeAndLoad(sw::Engine& engine, sw::Ref<sw::Animator> fade, SceneTarget target);

}  // namespace stepwise
