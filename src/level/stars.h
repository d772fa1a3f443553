#pragma once
#include <vector>

#include "scene/assets.h"
#include "scene/component.h"
#include "scene/ref.h"
#include "scene/sequence.h"

namespace sw {
class UiImage;
class Text;
}  // namespace sw

namespace stepwise {

class Health;

// Counts the hearts lost in this try of the level. Lives given back (a watched video) do not
// undo a loss. It keeps the count once the walker, which carries the lives, is gone.
class HeartsLost : public sw::Component {
public:
    sw::Ref<Health> health;
    int lost = 0;
    int lastHealth = -1000000;

    void start() override;
    void update() override;
};

// On a completion panel: when the panel opens, the stars the hearts kept have earned light up
// one after another with a chime, and the level's best is kept.
class StarsEarned : public sw::Component {
public:
    sw::Ref<HeartsLost> hearts;
    std::vector<sw::Ref<sw::UiImage>> stars;
    sw::Sprite fullStar;
    sw::Sprite emptyStar;
    sw::AudioClip starSFX;
    float SFXSoundVolume = 0.7f;
    float interval = 0.35f;         // seconds of game time between two stars
    sw::Ref<sw::Text> bestLabel;    // optional: says when the best went up
    bool record = true;             // a played course is no level of the campaign
    int earned = 0;

    void start() override;

private:
    sw::Sequence lightUp();
};

}  // namespace stepwise
