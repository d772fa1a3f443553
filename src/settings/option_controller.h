#pragma once
#include <memory>

#include "anim/animator.h"
#include "scene/component.h"
#include "scene/ref.h"
#include "settings/pref_keys.h"
#include "ui/slider.h"

namespace stepwise {

// The settings screen's master-volume slider: the music follows it at once, and the value is
// stored only when the player saves. The saved note shows once the store says the settings
// are kept (at once on a desktop; in a browser when its storage has them).
class optionController : public sw::Component {
public:
    void SaveAndExit();
    void SetDefault();

    void start() override;
    void update() override;

    sw::Ref<sw::Slider> volumeSlider;  // range 0..1: the range that is stored
    sw::Ref<sw::Animator> savedNote;   // its "Show" trigger: "Settings saved"
    float defaultVolume = prefs::kMasterVolumeDefault;

private:
    void showSaved();

    bool warnedNoPlayer_ = false;
    // Saves the store has kept and the note has not shown yet; the store may answer after
    // this screen is gone.
    std::shared_ptr<int> kept_ = std::make_shared<int>(0);
};

}  // namespace stepwise
