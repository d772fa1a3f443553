#include "data/field_traits.h"
#include "level/health.h"
#include "level/level_script.h"
#include "level/player.h"
#include "anim/animator.h"
#include "physics/rigid_body.h"
#include "ui/image.h"

namespace stepwise {

void registerLevelTypes(sw::TypeRegistry& types) {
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

    sw::registerType<LevelScript>(types, "LevelScript").op("Pass", &LevelScript::Pass);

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
}

}  // namespace stepwise
