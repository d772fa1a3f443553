/*
 * Registers AdManager under its type name and ties each name below to one of its members: fields
 * and state for the values it holds, and one op for the method that shows the ad.
 */
#include "data/field_traits.h"
#include "services/ad_manager.h"
#include "ui/button.h"

namespace stepwise {

void registerServiceTypes(sw::TypeRegistry& types) {
    sw::registerType<AdManager>(types, "AdManager")
        .field("watchAdButton", &AdManager::watchAdButton)
        .field("lifeGainVFX", &AdManager::lifeGainVFX)
        .field("lifeGainSFX", &AdManager::lifeGainSFX)
        .state("SFXSoundVolume", &AdManager::SFXSoundVolume)
        .state("lifePos", &AdManager::lifePos)
        .field("lifePosGameObject", &AdManager::lifePosGameObject)
        .state("videoID", &AdManager::videoID)
        .op("ShowRewardedAd", &AdManager::ShowRewardedAd);
}

}  // namespace stepwise
