#pragma once
#include <string>

#include "scene/assets.h"
#include "scene/component.h"
#include "scene/math.h"
#include "scene/ref.h"
#include "scene/scene_object.h"
#include "scene/sequence.h"

namespace sw {
class Button;
class RewardedVideo;
class Scene;
}  // namespace sw

namespace stepwise {

// A level's rewarded video: sets up the ads network, turns the watch-video button on only when
// the device is online, and gives lives back when the network says a video was watched.
class AdManager : public sw::Component {
public:
    sw::Ref<sw::Button> watchAdButton;
    sw::Prefab lifeGainVFX;
    sw::AudioClip lifeGainSFX;
    float SFXSoundVolume = 0.2f;
    sw::Vec3 lifePos;
    sw::Ref<sw::SceneObject> lifePosGameObject;
    std::string videoID;

    // Keys of the project's settings.
    static constexpr const char* kAdUnitSetting = "adUnit";
    static constexpr const char* kConnectivitySetting = "connectivityCheck";
    static constexpr const char* kTimeoutSetting = "connectivityTimeoutMs";
    // The one event of the network that means the video was watched.
    static constexpr const char* kRewardedEvent = "rewarded";
    static constexpr int kLivesGiven = 3;

    static AdManager* Instance(const sw::Scene& scene);

    void awake() override;
    void start() override;
    void onDestroy() override;

    void ShowRewardedAd();
    void onRewardedVideoEvent(const std::string& eventName, const std::string& msg);

private:
    sw::Sequence checkConnection();
    int timeoutMs() const;

    static sw::Ref<AdManager> _instance;
    sw::RewardedVideo* ad = nullptr;
    int handlerId_ = 0;
    bool toldNoHealth_ = false;
};

}  // namespace stepwise
