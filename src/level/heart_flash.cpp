/*
 * Compares the lives with the number seen last frame, so a loss sets off the sound and the blink
 * whichever call caused it.
 */
#include "level/heart_flash.h"

#include <algorithm>
#include <vector>

#include "game/one_shot.h"
#include "level/health.h"
#include "render/sprite_renderer.h"
#include "scene/scene.h"
#include "scene/time.h"
#include "ui/image.h"

namespace stepwise {

namespace {
constexpr int kBlinks = 3;
}

void HeartFlash::start() {
    if (picture) pictureColor_ = picture->color;
    if (!health) return;
    lastHealth = health->health;
    // An empty reference still gets an entry, so both lists share the same indices.
    for (auto& h : health->hearts) heartColors_.push_back(h ? h->color : sw::Color{});
}

void HeartFlash::update() {
    if (!health) return;
    const int now = health->health;
    if (lastHealth >= 0 && now < lastHealth) {
        playOneShot(*this, hurtSFX, SFXSoundVolume);
        // From 3 lives to 1, hearts 1 and 2 blink; a number below zero counts as 0, so no index is
        // negative.
        startSequence(blink(std::max(now, 0), lastHealth));
    }
    lastHealth = now;
}

// Blinks the picture and the hearts with index from..to-1 (the ones just emptied).
sw::Sequence HeartFlash::blink(int from, int to) {
    const int last = std::min(to, static_cast<int>(std::min(health->hearts.size(), heartColors_.size())));
    // With 0.5 s and 3 blinks, each of the 6 half steps lasts about 0.083 s; the last, b = 5, puts
    // the resting colours back.
    const double half = flashTime / (2.0 * kBlinks);
    for (int b = 0; b < 2 * kBlinks; ++b) {
        const bool lit = b % 2 == 0;
        if (picture) picture->color = lit ? flashColor : pictureColor_;
        for (int i = from; i < last; ++i)
            if (sw::UiImage* h = health ? health->hearts[i].get() : nullptr) h->color = lit ? flashColor : heartColors_[i];
        co_await sw::WaitSeconds{half};
    }
}

}  // namespace stepwise
