#pragma once
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "scene/system.h"

namespace sw {

class Engine;

// What the game tells the ads network about itself when it sets it up.
struct AdProperties {
    bool testMode = false;
    bool appMuted = false;
    bool underAgeOfConsent = false;
    int appVolume = 100;
    std::string maxAdContentRating;
    std::vector<std::string> keywords;
};
nlohmann::json toJson(const AdProperties& p);

// A rewarded-video ads network as its SDK offers it. It reports its events from a thread of
// its own, so the listener must not touch the scene.
class RewardedVideoProvider {
public:
    using Listener = std::function<void(const std::string& event, const std::string& message)>;
    // Rating for general audiences, as the providers name it.
    static constexpr const char* kRatingGeneral = "G";

    virtual ~RewardedVideoProvider() = default;
    virtual void setListener(Listener listener) = 0;
    virtual void initialize(const AdProperties& properties) = 0;
    virtual bool isReady() const = 0;
    virtual void show() = 0;
    virtual void load(const std::string& adUnit) = 0;
    // Once a frame on the main thread with the real seconds that passed, before the events are
    // handed over; a network SDK keeps its own time and ignores it.
    virtual void pump(double) {}
};

// The one instance of the ads network for the application, as the game sees it: every event
// is handed to the main thread and given to each registered handler there, in arrival order.
class RewardedVideo : public System {
public:
    using Handler = std::function<void(const std::string& event, const std::string& message)>;

    RewardedVideo(Engine& engine, std::unique_ptr<RewardedVideoProvider> provider);
    ~RewardedVideo() override;

    // Handlers are called on the main thread; remove one before what it touches goes away.
    int addHandler(Handler handler);
    void removeHandler(int id);
    std::size_t handlerCount() const { return handlers_.size(); }

    void initialize(const AdProperties& properties);
    bool isReady() const { return provider_->isReady(); }
    void show() { provider_->show(); }
    void load(const std::string& adUnit) { provider_->load(adUnit); }

    void readEvents() override;
    RewardedVideoProvider& provider() { return *provider_; }
    // What the game passed and what came back, for the dump.
    nlohmann::json record() const;

private:
    struct Event {
        std::string name, message;
    };
    Engine& engine_;
    std::unique_ptr<RewardedVideoProvider> provider_;
    std::mutex mutex_;
    std::vector<Event> arrived_;  // filled on the provider's thread
    std::map<int, Handler> handlers_;
    int nextId_ = 1;
    std::vector<AdProperties> initialized_;
    std::vector<Event> delivered_;
};

}  // namespace sw
