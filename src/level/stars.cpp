#include "level/stars.h"

#include <algorithm>
#include <string>

#include "game/one_shot.h"
#include "level/health.h"
#include "level/star_record.h"
#include "scene/engine.h"
#include "ui/image.h"
#include "ui/text.h"

namespace stepwise {

void HeartsLost::start() {
    if (health) lastHealth = health->health;
}

void HeartsLost::update() {
    Health* h = health.get();
    if (!h) return;
    // Lives below zero are not hearts: going from 0 to −1 loses nothing more.
    const int was = std::max(lastHealth, 0), now = std::max(h->health, 0);
    if (lastHealth != -1000000 && now < was) lost += was - now;
    lastHealth = h->health;
}

void StarsEarned::start() {
    // A hit in the frame of the finish is counted before the stars are.
    if (HeartsLost* h = hearts.get()) h->update();
    earned = starsForHeartsLost(hearts ? hearts->lost : 0);
    for (auto& s : stars)
        if (sw::UiImage* image = s.get()) image->sprite = emptyStar;
    if (record) {
        const std::string& level = engine().scenes().activeName();
        const bool better = StarRecord::record(engine(), level, earned);
        if (sw::Text* label = bestLabel.get()) label->text = better ? "New best!" : "";
    }
    startSequence(lightUp());
}

sw::Sequence StarsEarned::lightUp() {
    const int shown = std::min<int>(earned, static_cast<int>(stars.size()));
    for (int k = 0; k < shown; ++k) {
        co_await sw::WaitSeconds{interval};
        if (sw::UiImage* image = stars[k].get()) image->sprite = fullStar;
        playOneShot(*this, starSFX, SFXSoundVolume);
    }
}

}  // namespace stepwise
