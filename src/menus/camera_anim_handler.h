#pragma once
#include "anim/animator.h"
#include "scene/assets.h"
#include "scene/component.h"
#include "scene/math.h"
#include "scene/ref.h"

namespace stepwise {

// Slides a camera between its two shots ("Shot" false and true), with a slide sound.
class CameraAnimHandler : public sw::Component {
public:
    sw::Ref<sw::Animator> animator;
    sw::AudioClip slideSFX;
    float SFXSoundVolume = 0.7f;

    // The sound stays put while the camera moves, so both directions sound alike.
    static constexpr sw::Vec3 kSoundPoint{5, 1, 2};

    void NextShot();
    void PrevShot();

private:
    void slideTo(bool second);
};

}  // namespace stepwise
