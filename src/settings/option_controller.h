#pragma once
#include "scene/component.h"
#include "scene/ref.h"
#include "settings/pref_keys.h"
#include "ui/slider.h"

namespace stepwise {

// The settings screen's master-volume slider: the music follows it at once, and the value is
// stored only when the player saves.
class optionController : public sw::Component {
public:
    void SaveAndExit();
    void SetDefault();

    void start() override;
    void update() override;

    sw::Ref<sw::Slider> volumeSlider;  // range 0..1: the range that is stored
    float defaultVolume = prefs::kMasterVolumeDefault;

private:
    bool warnedNoPlayer_ = false;
};

}  // namespace stepwise
