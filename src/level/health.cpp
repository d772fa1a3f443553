/*
 * Keeps the lives as a plain number and redraws the hearts from it every frame, so the calls that
 * change it need not touch the pictures.
 */
#include "level/health.h"

#include <algorithm>
#include <climits>

#include "ui/image.h"

namespace stepwise {

namespace {
// Lives have no lower bound, but an int does: extreme values stop at its ends.
int clampToInt(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }
}  // namespace

void Health::update() {
    // The cap is applied here, not in GiveHealth: with 5 hearts, 4 lives become 7 and then 5 at
    // the next update.
    if (health > numOfHearts) health = numOfHearts;
    for (std::size_t i = 0; i < hearts.size(); ++i) {
        sw::UiImage* slot = hearts[i].get();
        if (!slot) continue;
        const int index = static_cast<int>(i);
        // With 3 hearts and 2 lives, slots 0 and 1 are full, slot 2 is empty and later ones are
        // disabled.
        slot->sprite = index < health ? fullHeart : emptyHeart;
        slot->setEnabled(index < numOfHearts);
    }
}

void Health::TakeDamage(int damage) {
    // Widened first, so the subtraction itself cannot overflow an int.
    health = clampToInt(static_cast<long long>(health) - damage);
    if (health == 0) ShowPopUp();
}

void Health::ShowPopUp() {
    if (popup) popup->setActive(true);
}
void Health::ShowDeathPopUp() {
    if (deathPopUp) deathPopUp->setActive(true);
}
void Health::ClosePopup() {
    if (popup) popup->setActive(false);
}
void Health::CloseDeathPopUp() {
    if (deathPopUp) deathPopUp->setActive(false);
}
void Health::GiveHealth() { health = clampToInt(static_cast<long long>(health) + 3); }
void Health::OnDeath() { health = 0; }

}  // namespace stepwise
