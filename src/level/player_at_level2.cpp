#include "level/player_at_level2.h"

#include "anim/animator.h"
#include "app/number_format.h"
#include "game/ground_check.h"
#include "game/one_shot.h"
#include "level/progress.h"
#include "physics/collider.h"
#include "physics/physics_world.h"
#include "physics/rigid_body.h"
#include "prefs/prefs_store.h"
#include "scene/engine.h"
#include "settings/pref_keys.h"
#include "ui/text.h"

namespace stepwise {

void PlayerAtLevel2::start() {
    myRigidBody2D.reset(object().getComponent<sw::RigidBody>());
    if (textBox) textBox->SetText(sw::formatF2(timeStart));
    const float best = engine().service<sw::PrefsStore>()->getFloat(prefs::kHighScoreAtLevel2, prefs::kHighScoreShown);
    if (highScoreText) highScoreText->SetText(sw::formatGeneral(best));
}

void PlayerAtLevel2::update() {
    if (startPosition) startPos = startPosition->transform().position();
    if (groundCheck) footPos = groundCheck->transform().position();
    const float dt = static_cast<float>(scene().time().deltaTime);
    if (moveLeft && setGo) {
        if (anim) anim->setBool("IsWalking", true);
        transform().translate({speed * dt, 0, 0});
    }
    if (!moveLeft && setGo) transform().translate({-speed * dt, 0, 0});
    // The walker stays until the end of its finish frame; the clock must keep the time recorded.
    if (timerActive && !object().destroyPending()) {
        timeStart += dt;
        if (textBox) textBox->SetText(sw::formatF2(timeStart));
    }
}

void PlayerAtLevel2::fixedUpdate() {
    if (!groundCheck) return;
    isGrounded = touchesGround(*this, groundCheck, checkRadius, whatIsGround);
}

// Fewer rules than the ordinary walker: no rewards, no saws, no right arrow, and a fatal
// hazard ends the run without touching the hearts.
void PlayerAtLevel2::onTriggerEnter(sw::Collider& other) {
    const std::string& tag = other.object().tag();
    if (tag == "ExitGround") {
        playOneShot(*this, winningSFX, SFXSoundVolume);
        spawnHere(winningVFX);
        recordLevelCompleted(engine());
        recordBestTime();
        scene().destroy(object());
        if (onReachDestUI) onReachDestUI->setActive(true);
    } else if (tag == "UpArrow" && isGrounded) {
        Jump();
    } else if (tag == "LeftArrow" && setAfterClick) {
        moveLeft = false;
        sw::Vec3 s = transform().localScale();
        transform().setLocalScale({-s.x, s.y, s.z});
    } else if (tag == "DamageThings") {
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

void PlayerAtLevel2::SetGoOnClick() {
    playOneShot(*this, onClickSFX, SFXSoundVolume);
    setGo = true;
    setAfterClick = true;
}

void PlayerAtLevel2::ResetPlayerPos() {
    playOneShot(*this, onClickSFX, SFXSoundVolume);
    moveLeft = true;
    setGo = false;
    setAfterClick = false;
    transform().setPosition(startPos);
    if (anim) anim->setBool("IsWalking", false);
}

void PlayerAtLevel2::timeStartButton() { timerActive = true; }

void PlayerAtLevel2::timeResetButton() {
    // The label keeps the last time on purpose: it shows until the clock runs again.
    timeStart = 0;
    timerActive = false;
}

void PlayerAtLevel2::Jump() {
    if (!setAfterClick) return;
    playOneShot(*this, jumpSFX, SFXSoundVolume);
    if (!jumpEffect.empty()) scene().spawn(jumpEffect.path, footPos);
    if (myRigidBody2D) myRigidBody2D->setVelocity({0, jumpForce});
}

void PlayerAtLevel2::spawnHere(const sw::Prefab& effect) {
    if (!effect.empty()) scene().spawn(effect.path, transform().position());
}

}  // namespace stepwise
