#pragma once
#include <vector>

#include "scene/assets.h"
#include "scene/component.h"
#include "scene/math.h"
#include "scene/ref.h"
#include "scene/sequence.h"

namespace sw {
class SpriteRenderer;
}

namespace stepwise {

class Health;

// Makes a lost heart heard and seen: a hurt sound, and the walker and the emptied hearts
// blink in the flash colour for a moment.
class HeartFlash : public sw::Component {
public:
    sw::Ref<Health> health;
    sw::Ref<sw::SpriteRenderer> picture;  // the walker's own picture
    sw::AudioClip hurtSFX;
    float SFXSoundVolume = 0.7f;
    sw::Color flashColor{1, 0.25f, 0.25f, 1};
    float flashTime = 0.5f;
    int lastHealth = -1;  // lives seen in the last frame

    void start() override;
    void update() override;

private:
    sw::Sequence blink(int from, int to);

    // The colours to come back to, taken at start so that overlapping blinks agree.
    sw::Color pictureColor_{1, 1, 1, 1};
    std::vector<sw::Color> heartColors_;
};

}  // namespace stepwise
