#include "level/player_at_level2.h"

#include "core/number_format.h"
#include "game/one_shot.h"
#include "game/tags.h"
#include "level/progress.h"
#include "physics/collider.h"
#include "prefs/prefs_store.h"
#include "scene/engine.h"
#include "settings/pref_keys.h"
#include "ui/text.h"

namespace stepwise {

void PlayerAtLevel2::start() {
    Walker::start();
    if (textBox) textBox->SetText(sw::formatF2(timeStart));
    const float best = engine().service<sw::PrefsStore>()->getFloat(prefs::kHighScoreAtLevel2, prefs::kHighScoreShown);
    if (highScoreText) highScoreText->SetText(sw::formatGeneral(best));
}

void PlayerAtLevel2::update() {
    Walker::update();
    // The walker stays until the end of its finish frame; the clock must keep the time recorded.
    if (timerActive && !object().destroyPending()) {
        timeStart += static_cast<float>(scene().time().deltaTime);
        if (textBox) textBox->SetText(sw::formatF2(timeStart));
    }
}

// Fewer rules than the ordinary walker: no rewards, no saws, no right arrow, and a fatal
// hazard ends the run without touching the hearts.
void PlayerAtLevel2::onTriggerEnter(sw::Collider& other) {
    const std::string& tag = other.object().tag();
    if (tag == tags::kExitGround) {
        celebrate();
        recordLevelCompleted(engine());
        recordBestTime();
        scene().destroy(object());
        if (onReachDestUI) onReachDestUI->setActive(true);
    } else if (tag == tags::kUpArrow && isGrounded) {
        Jump();
    } else if (tag == tags::kLeftArrow && setAfterClick) {
        turn(false);
    } else if (tag == tags::kDamageThings) {
        playOneShot(*this, deathSFX, SFXSoundVolume);
        spawnHere(bloodStain);
        spawnHere(deathVFX);
        scene().destroy(object());
    }
}

void PlayerAtLevel2::recordBestTime() {
    // A finish with the clock never started measured nothing; taken as 0 s it would become a
    // best that no run can ever beat.
    if (!timerActive) return;
    auto* store = engine().service<sw::PrefsStore>();
    const float t = timeStart;
    if (!(t < store->getFloat(prefs::kHighScoreAtLevel2, prefs::kHighScoreToBeat))) return;
    store->setFloat(prefs::kHighScoreAtLevel2, t);
    if (highScoreText) highScoreText->SetText(sw::formatGeneral(t));
    const float stored = store->getFloat(prefs::kHighScoreAtLevel2, prefs::kHighScoreShown);
    if (newLowScoreDisplay) newLowScoreDisplay->SetText("New LowScore : " + sw::formatGeneral(stored));
}

void PlayerAtLevel2::SetGoOnClick() { go(); }

void PlayerAtLevel2::ResetPlayerPos() { reset(); }

void PlayerAtLevel2::timeStartButton() { timerActive = true; }

void PlayerAtLevel2::timeResetButton() {
    // The label keeps the last time on purpose: it shows until the clock runs again.
    timeStart = 0;
    timerActive = false;
}

}  // namespace stepwise
