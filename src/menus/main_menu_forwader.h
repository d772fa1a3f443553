#pragma once
#include "anim/animator.h"
#include "scene/component.h"
#include "scene/ref.h"
#include "scene/sequence.h"

namespace stepwise {

// The start-up scene: plays the opening animation and moves on to "Pre Scene" after 4 s.
class MainMenuForwader : public sw::Component {
public:
    sw::Ref<sw::Animator> Anim;

    static constexpr double kShowSeconds = 4.0;

    void start() override;

private:
    sw::Sequence forward();
};

}  // namespace stepwise
