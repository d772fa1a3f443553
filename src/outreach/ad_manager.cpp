/*
 * Runs a level's rewarded video from set-up to reward. On awake the component hooks a handler into
 * the video service and initializes it; on start it runs a sequence that probes an address from
 * the project settings and sets the button by the outcome. A press shows a video that is ready or
 * asks for one to be loaded. The service's events come back through the handler, where the
 * rewarded event alone adds lives. Set-up, press and teardown share one service pointer, null when
 * the engine has no such service.
 */
#include "outreach/ad_manager.h"

#include <charconv>

#include "core/log.h"
#include "data/project.h"
#include "game/one_shot.h"
#include "level/health.h"
#include "scene/engine.h"
#include "services/rewarded_video.h"
#include "services/web_request.h"
#include "ui/button.h"

namespace stepwise {

namespace {
constexpr int kDefaultTimeoutMs = 5000;
// A probe waits at most this long: longer, a level left early would leave it waiting.
constexpr long long kShortestTimeoutMs = 100, kLongestTimeoutMs = 30000;
}

sw::Ref<AdManager> AdManager::_instance;

AdManager* AdManager::Instance(const sw::Scene& scene) {
    // The scene is searched only while the handle is empty; as long as it still points at an
    // AdManager, the scene argument plays no part. The result is null when the search finds none.
    if (!_instance) _instance.reset(scene.findFirst<AdManager>());
    return _instance.get();
}

void AdManager::awake() {
    // With a marker its position replaces lifePos; without one the field keeps the value it
    // already had.
    if (auto* marker = lifePosGameObject.get()) lifePos = marker->transform().position();
    if (auto* project = engine().service<sw::Project>()) videoID = project->setting(kAdUnitSetting);

    sw::AdProperties properties;
    properties.testMode = false;
    properties.appMuted = true;
    properties.underAgeOfConsent = false;
    properties.appVolume = 100;
    properties.maxAdContentRating = sw::RewardedVideoProvider::kRatingGeneral;
    properties.keywords = {"diagram", "league", "brambling"};

    ad = engine().service<sw::RewardedVideo>();
    if (!ad) return;
    // The network outlives the level: the handler checks that this component is still there.
    sw::Ref<AdManager> self(this);
    // Added before initialize, so that an event raised during set-up would find the handler in
    // place.
    handlerId_ = ad->addHandler([self](const std::string& event, const std::string& msg) {
        if (AdManager* m = self.get()) m->onRewardedVideoEvent(event, msg);
    });
    ad->initialize(properties);
}

void AdManager::onDestroy() {
    // An id of 0 stands for no handler, which is also the state after an awake that found no
    // service.
    if (ad && handlerId_) ad->removeHandler(handlerId_);
    handlerId_ = 0;
}

void AdManager::start() { startSequence(checkConnection()); }

int AdManager::timeoutMs() const {
    const auto* project = engine().service<sw::Project>();
    const std::string text = project ? project->setting(kTimeoutSetting) : "";
    if (text.empty()) return kDefaultTimeoutMs;
    long long ms = 0;
    // from_chars skips no spaces and may stop early, so the end is compared too: "250" gives 250,
    // while "250ms" leaves text over and " 250" fails. "50" parses but lies below the lower bound.
    // All three of the bad ones are logged and give the default; only an empty setting does so
    // silently.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), ms);
    if (ec == std::errc() && end == text.data() + text.size() && ms >= kShortestTimeoutMs && ms <= kLongestTimeoutMs)
        return static_cast<int>(ms);
    engine().log().error(std::string("assets/project.json: setting '") + kTimeoutSetting +
                         "': expected a whole number of milliseconds from " + std::to_string(kShortestTimeoutMs) +
                         " to " + std::to_string(kLongestTimeoutMs) + ", not '" + text + "'; " +
                         std::to_string(kDefaultTimeoutMs) + " is used");
    return kDefaultTimeoutMs;
}

sw::Sequence AdManager::checkConnection() {
    auto* web = engine().service<sw::WebRequest>();
    const auto* project = engine().service<sw::Project>();
    const std::string address = project ? project->setting(kConnectivitySetting) : "";
    if (!web) co_return;
    if (address.empty()) {
        engine().log().warning(std::string("assets/project.json: setting '") + kConnectivitySetting +
                               "' is missing: the video button stays off");
        if (auto* b = watchAdButton.get()) b->setEnabled(false);
        co_return;
    }
    const sw::WebResponsePtr response = web->probe(address, timeoutMs());
    // A named awaiter: gcc 12 mishandles a temporary one that owns a capture.
    sw::WaitUntil finished{[response] { return response->done; }};
    co_await finished;
    // The error text is read only after done is set; an empty one counts as online.
    const bool online = response->error.empty();
    if (!online) engine().log().info("Offline (" + response->error + "): the video button is off");
    if (auto* b = watchAdButton.get()) b->setEnabled(online);
}

void AdManager::ShowRewardedAd() {
    engine().log().info("touch video button -------------");
    if (!ad) return;
    // A press with nothing ready only asks for a load. The handler does not show the video when it
    // arrives, so that takes another press.
    if (ad->isReady()) ad->show();
    else ad->load(videoID);
}

void AdManager::onRewardedVideoEvent(const std::string& eventName, const std::string& msg) {
    Health* health = scene().findFirst<Health>();
    engine().log().info("handler onRewardedVideoEvent---" + eventName + "  rewarded: " + msg);
    // Loads, opens, closes and failures are only reported; lives come back for a watched video.
    if (eventName != kRewardedEvent) return;
    if (!health) {
        // The flag keeps this warning to one per component, however many videos are watched.
        if (!toldNoHealth_)
            engine().log().warning("A video was watched but the scene has no Health: no lives are given");
        toldNoHealth_ = true;
        return;
    }
    health->ClosePopup();
    health->CloseDeathPopUp();
    playOneShot(*this, lifeGainSFX, SFXSoundVolume);
    if (!lifeGainVFX.empty()) scene().spawn(lifeGainVFX.path, lifePos);
    // Added to what is there, not set: a health of 1 becomes 4.
    health->health += kLivesGiven;
    engine().log().info("L");
}

}  // namespace stepwise
