/*
 * Passes ad events from the provider's thread to handlers on the main thread. The listener puts
 * each event in arrived_ under the mutex; readEvents() takes them out once a frame and calls the
 * handlers. What was passed in and what was delivered is kept for record().
 */
#include "services/rewarded_video.h"

#include <nlohmann/json.hpp>

#include "scene/engine.h"

namespace sw {

nlohmann::json toJson(const AdProperties& p) {
    return {{"testMode", p.testMode},     {"appMuted", p.appMuted},
            {"underAgeOfConsent", p.underAgeOfConsent}, {"appVolume", p.appVolume},
            {"maxAdContentRating", p.maxAdContentRating}, {"keywords", p.keywords}};
}

RewardedVideo::RewardedVideo(Engine& engine, std::unique_ptr<RewardedVideoProvider> provider)
    : engine_(engine), provider_(std::move(provider)) {
    // May run on the provider's thread, so it touches nothing but arrived_.
    provider_->setListener([this](const std::string& event, const std::string& message) {
        std::lock_guard lock(mutex_);
        arrived_.push_back({event, message});
    });
}

// The provider goes first: its thread may still be reporting into this object.
RewardedVideo::~RewardedVideo() { provider_.reset(); }

int RewardedVideo::addHandler(Handler handler) {
    handlers_[nextId_] = std::move(handler);
    // Ids are not reused, so an old id cannot remove a later handler.
    return nextId_++;
}

void RewardedVideo::removeHandler(int id) { handlers_.erase(id); }

void RewardedVideo::initialize(const AdProperties& properties) {
    initialized_.push_back(properties);
    provider_->initialize(properties);
}

void RewardedVideo::readEvents() {
    // Pumped first, so events it reports at once are delivered in this same frame.
    provider_->pump(engine_.time().unscaledDeltaTime);
    std::vector<Event> events;
    {
        std::lock_guard lock(mutex_);
        // Swapped out so that handlers run without the lock; one that makes the provider report
        // again does not deadlock, and that event waits for the next call.
        events.swap(arrived_);
    }
    for (const Event& e : events) {
        delivered_.push_back(e);
        // A handler may remove itself or others: each is looked up again before its call.
        std::vector<int> ids;
        // Taken anew for each event: a handler added during one gets the next.
        for (const auto& [id, h] : handlers_) ids.push_back(id);
        for (int id : ids)
            if (auto it = handlers_.find(id); it != handlers_.end()) {
                // A copy, since a handler that removes itself would otherwise destroy the function
                // while it runs.
                Handler h = it->second;
                h(e.name, e.message);
            }
    }
}

nlohmann::json RewardedVideo::record() const {
    nlohmann::json init = nlohmann::json::array(), events = nlohmann::json::array();
    for (const AdProperties& p : initialized_) init.push_back(toJson(p));
    for (const Event& e : delivered_) events.push_back({{"event", e.name}, {"message", e.message}});
    return {{"initialized", init}, {"events", events}, {"handlers", handlers_.size()}};
}

}  // namespace sw
