/*
 * Enters the three outreach components in the type registry, tying each name string to a pointer
 * to a public member. Data goes in through field or state, and methods without parameters through
 * op.
 */
#include "data/field_traits.h"
#include "outreach/ad_manager.h"
#include "outreach/open_url.h"
#include "outreach/share_manager.h"
#include "ui/button.h"

namespace stepwise {

void registerOutreachTypes(sw::TypeRegistry& types) {
    // The strings stand apart from the C++ names: renaming a member does not change its string,
    // and whatever looks it up by that string relies on it.
    sw::registerType<AdManager>(types, "AdManager")
        .field("watchAdButton", &AdManager::watchAdButton)
        .field("lifeGainVFX", &AdManager::lifeGainVFX)
        .field("lifeGainSFX", &AdManager::lifeGainSFX)
        .state("SFXSoundVolume", &AdManager::SFXSoundVolume)
        .state("lifePos", &AdManager::lifePos)
        .field("lifePosGameObject", &AdManager::lifePosGameObject)
        .state("videoID", &AdManager::videoID)
        .op("ShowRewardedAd", &AdManager::ShowRewardedAd);

    sw::registerType<ShareManager>(types, "ShareManager")
        .field("shareButton", &ShareManager::shareButton)
        .state("isFocus", &ShareManager::isFocus)
        .state("isProcessing", &ShareManager::isProcessing)
        .op("ShareText", &ShareManager::ShareText);

    // Only ops here: openURL holds no data of its own, as its addresses come from the project
    // settings.
    sw::registerType<openURL>(types, "openURL")
        .op("OpenChannel", &openURL::OpenChannel)
        .op("OpenFacebook", &openURL::OpenFacebook)
        .op("OpenInstagram", &openURL::OpenInstagram)
        .op("OpenYoutube", &openURL::OpenYoutube)
        .op("OpenPrivacyPolicy", &openURL::OpenPrivacyPolicy);
}

}  // namespace stepwise
