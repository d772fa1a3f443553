/*
 * Gives the level components their names in the type registry, one registerType chain per class.
 * Each chain ties strings to member pointers: field and state for data, op for methods. The
 * compiler checks the pointers but not the strings, so a renamed member stops the build while a
 * mistyped name does not. The kind is chosen per type: SFXSoundVolume is a field in Player but
 * state in OnStartLevel, so a line copied between chains needs its kind checked.
 */
#include "data/field_traits.h"
#include "level/arrangement.h"
#include "level/dialogue.h"
#include "level/health.h"
#include "level/heart_flash.h"
#include "level/hint_ghost.h"
#include "level/hint_manager.h"
#include "level/last_level_exit.h"
#include "level/level_script.h"
#include "level/on_start_level.h"
#include "level/player.h"
#include "level/player_at_level2.h"
#include "level/stars.h"
#include "level/tutorial_gate.h"
#include "level/tutorial_dialogue_system.h"
#include "anim/animator.h"
#include "physics/rigid_body.h"
#include "render/sprite_renderer.h"
#include "ui/binding_field.h"
#include "ui/image.h"
#include "ui/rich_text.h"
#include "ui/text.h"

namespace stepwise {

// No chain uses the result of another. A member added to one of these classes gets no name in the
// registry until a line is added here.
void registerLevelTypes(sw::TypeRegistry& types) {
    sw::registerType<LastLevelExit>(types, "LastLevelExit");

    // Members that Player does not declare itself, such as speed and jumpForce, come through
    // Walker, and their pointers have the base class's member type. The resets counter has no
    // entry, so it is reached from code only.
    sw::registerType<Player>(types, "Player")
        .field("speed", &Player::speed)
        .state("setGo", &Player::setGo)
        .state("setAfterClick", &Player::setAfterClick)
        .state("moveLeft", &Player::moveLeft)
        .field("isGrounded", &Player::isGrounded)
        .field("groundCheck", &Player::groundCheck)
        .field("checkRadius", &Player::checkRadius)
        .field("whatIsGround", &Player::whatIsGround)
        .field("jumpForce", &Player::jumpForce)
        .field("startPos", &Player::startPos)
        .field("footPos", &Player::footPos)
        .field("startPosition", &Player::startPosition)
        .field("onReachDestUI", &Player::onReachDestUI)
        .field("releaseDateUI", &Player::releaseDateUI)
        .state("myRigidBody2D", &Player::myRigidBody2D)
        .field("anim", &Player::anim)
        .field("jumpSFX", &Player::jumpSFX)
        .field("winningSFX", &Player::winningSFX)
        .field("deathSFX", &Player::deathSFX)
        .field("onClickSFX", &Player::onClickSFX)
        .field("emojiSFX", &Player::emojiSFX)
        .field("EmojiVFX", &Player::EmojiVFX)
        .field("SFXSoundVolume", &Player::SFXSoundVolume)
        .field("jumpEffect", &Player::jumpEffect)
        .field("winningVFX", &Player::winningVFX)
        .field("deathVFX", &Player::deathVFX)
        .field("bloodStain", &Player::bloodStain)
        .field("circleHolder", &Player::circleHolder)
        .op("SetGoOnClick", &Player::SetGoOnClick)
        .op("ResetPlayerPos", &Player::ResetPlayerPos)
        .op("SetCircleHolderFalse", &Player::SetCircleHolderFalse)
        .op("Die", &Player::Die);

    // Inherited members are listed again because this chain takes nothing from Player's; a new
    // Walker member meant for both walkers needs a line in each. Despite its name, timeStart holds
    // the elapsed seconds. timeStartButton only sets timerActive, so pressing it twice does not
    // return the clock to zero; timeResetButton does that and stops it.
    sw::registerType<PlayerAtLevel2>(types, "PlayerAtLevel2")
        .state("timeStart", &PlayerAtLevel2::timeStart)
        .field("textBox", &PlayerAtLevel2::textBox)
        .field("newLowScoreDisplay", &PlayerAtLevel2::newLowScoreDisplay)
        .field("highScoreText", &PlayerAtLevel2::highScoreText)
        .state("timerActive", &PlayerAtLevel2::timerActive)
        .field("speed", &PlayerAtLevel2::speed)
        .state("setGo", &PlayerAtLevel2::setGo)
        .state("setAfterClick", &PlayerAtLevel2::setAfterClick)
        .state("moveLeft", &PlayerAtLevel2::moveLeft)
        .field("isGrounded", &PlayerAtLevel2::isGrounded)
        .field("groundCheck", &PlayerAtLevel2::groundCheck)
        .field("checkRadius", &PlayerAtLevel2::checkRadius)
        .field("whatIsGround", &PlayerAtLevel2::whatIsGround)
        .field("jumpForce", &PlayerAtLevel2::jumpForce)
        .field("startPos", &PlayerAtLevel2::startPos)
        .field("footPos", &PlayerAtLevel2::footPos)
        .field("startPosition", &PlayerAtLevel2::startPosition)
        .field("onReachDestUI", &PlayerAtLevel2::onReachDestUI)
        .state("myRigidBody2D", &PlayerAtLevel2::myRigidBody2D)
        .field("anim", &PlayerAtLevel2::anim)
        .field("jumpSFX", &PlayerAtLevel2::jumpSFX)
        .field("deathSFX", &PlayerAtLevel2::deathSFX)
        .field("winningSFX", &PlayerAtLevel2::winningSFX)
        .field("onClickSFX", &PlayerAtLevel2::onClickSFX)
        .field("SFXSoundVolume", &PlayerAtLevel2::SFXSoundVolume)
        .field("jumpEffect", &PlayerAtLevel2::jumpEffect)
        .field("winningVFX", &PlayerAtLevel2::winningVFX)
        .field("deathVFX", &PlayerAtLevel2::deathVFX)
        .field("bloodStain", &PlayerAtLevel2::bloodStain)
        .op("SetGoOnClick", &PlayerAtLevel2::SetGoOnClick)
        .op("ResetPlayerPos", &PlayerAtLevel2::ResetPlayerPos)
        .op("timeStartButton", &PlayerAtLevel2::timeStartButton)
        .op("timeResetButton", &PlayerAtLevel2::timeResetButton);

    // The display time is missing because kShowSeconds is a static constant, which a member
    // pointer cannot bind. An empty popUp or particleEffect is skipped when the countdown ends.
    sw::registerType<OnStartLevel>(types, "OnStartLevel")
        .field("popUp", &OnStartLevel::popUp)
        .field("particleEffect", &OnStartLevel::particleEffect)
        .field("Sfx", &OnStartLevel::Sfx)
        .state("SFXSoundVolume", &OnStartLevel::SFXSoundVolume)
        .op("ClosePopUp", &OnStartLevel::ClosePopUp);

    // Declares no members, so the name is all there is to register.
    sw::registerType<PlayerAtFinish>(types, "PlayerAtFinish");

    // The index i runs from 0 to the number of boxes: with three boxes the third Continue makes it
    // 3, update() then hides the button, and later presses change nothing.
    sw::registerType<TutorialDialogueSystem>(types, "TutorialDialogueSystem")
        .field("dialogueBoxes", &TutorialDialogueSystem::dialogueBoxes)
        .field("continueButton", &TutorialDialogueSystem::continueButton)
        .state("i", &TutorialDialogueSystem::i)
        .op("Continue", &TutorialDialogueSystem::Continue);

    sw::registerType<Dialogue>(types, "Dialogue")
        .field("textDisplay", &Dialogue::textDisplay)
        .field("sentences", &Dialogue::sentences)
        .state("index", &Dialogue::index)
        .field("typingSpeed", &Dialogue::typingSpeed)
        .field("timeOfStart", &Dialogue::timeOfStart)
        .field("continueButton", &Dialogue::continueButton)
        .field("onFinished", &Dialogue::onFinished)
        .op("NextSentence", &Dialogue::NextSentence)
        .op("Skip", &Dialogue::Skip);

    sw::registerType<HintManager>(types, "HintManager")
        .field("hintPanel", &HintManager::hintPanel)
        .op("HintButton", &HintManager::HintButton)
        .op("ContinueButton", &HintManager::ContinueButton);
    // Shares its two op names with HintManager; they are bound to different classes, so neither
    // replaces the other.
    sw::registerType<HintGhost>(types, "HintGhost")
        .field("ghost", &HintGhost::ghost)
        .field("walker", &HintGhost::walker)
        .op("HintButton", &HintGhost::HintButton)
        .op("ContinueButton", &HintGhost::ContinueButton);

    // Holds no data, so only the op is bound.
    sw::registerType<LevelScript>(types, "LevelScript").op("Pass", &LevelScript::Pass);

    // The health value is also used directly by other components: Player::emptyLives sets it to 0
    // and then calls ShowDeathPopUp itself, and HeartsLost compares it from one update to the
    // next.
    sw::registerType<Health>(types, "Health")
        .field("health", &Health::health)
        .field("numOfHearts", &Health::numOfHearts)
        .field("hearts", &Health::hearts)
        .field("fullHeart", &Health::fullHeart)
        .field("emptyHeart", &Health::emptyHeart)
        .field("popup", &Health::popup)
        .field("deathPopUp", &Health::deathPopUp)
        .op("TakeDamage", &Health::TakeDamage)
        .op("ShowPopUp", &Health::ShowPopUp)
        .op("ShowDeathPopUp", &Health::ShowDeathPopUp)
        .op("ClosePopup", &Health::ClosePopup)
        .op("CloseDeathPopUp", &Health::CloseDeathPopUp)
        .op("GiveHealth", &Health::GiveHealth)
        .op("OnDeath", &Health::OnDeath);

    sw::registerType<HeartFlash>(types, "HeartFlash")
        .field("health", &HeartFlash::health)
        .field("picture", &HeartFlash::picture)
        .field("hurtSFX", &HeartFlash::hurtSFX)
        .field("SFXSoundVolume", &HeartFlash::SFXSoundVolume)
        .field("flashColor", &HeartFlash::flashColor)
        .field("flashTime", &HeartFlash::flashTime)
        .state("lastHealth", &HeartFlash::lastHealth);

    sw::registerType<TryAgain>(types, "TryAgain")
        .field("walker", &TryAgain::walker)
        .field("onClickSFX", &TryAgain::onClickSFX)
        .state("SFXSoundVolume", &TryAgain::SFXSoundVolume)
        .op("Retry", &TryAgain::Retry)
        .op("RetryIfOver", &TryAgain::RetryIfOver);

    // Only drops are added up: lives going 3, 1, 2, 1 give lost = 2 + 0 + 1 = 3. The initial
    // lastHealth of -1000000 means no reading yet, from which no loss is counted.
    sw::registerType<HeartsLost>(types, "HeartsLost")
        .field("health", &HeartsLost::health)
        .state("lost", &HeartsLost::lost)
        .state("lastHealth", &HeartsLost::lastHealth);

    // start() works out earned from hearts, and an empty reference counts as no loss, giving 3
    // stars. With one heart lost and the default interval, two stars light at about 0.35 s and
    // 0.70 s. If stars holds fewer images than were earned, only those light up. With record
    // false, neither the star file nor bestLabel is touched.
    sw::registerType<StarsEarned>(types, "StarsEarned")
        .field("hearts", &StarsEarned::hearts)
        .field("stars", &StarsEarned::stars)
        .field("fullStar", &StarsEarned::fullStar)
        .field("emptyStar", &StarsEarned::emptyStar)
        .field("starSFX", &StarsEarned::starSFX)
        .field("SFXSoundVolume", &StarsEarned::SFXSoundVolume)
        .field("interval", &StarsEarned::interval)
        .field("bestLabel", &StarsEarned::bestLabel)
        .field("record", &StarsEarned::record)
        .state("earned", &StarsEarned::earned);

    // awake() uses only tutorial, and ShowAgain uses the other members, so one object need not
    // fill them all. The static askedAgain belongs to no single object and is not bound.
    sw::registerType<TutorialGate>(types, "TutorialGate")
        .field("tutorial", &TutorialGate::tutorial)
        .field("transitionAnim", &TutorialGate::transitionAnim)
        .field("onClickSFX", &TutorialGate::onClickSFX)
        .state("SFXSoundVolume", &TutorialGate::SFXSoundVolume)
        .op("ShowAgain", &TutorialGate::ShowAgain);
}

}  // namespace stepwise
