#pragma once
#include "scene/component.h"

namespace stepwise {

// The link buttons: each opens one of the maker's pages, named in the project's settings.
class openURL : public sw::Component {
public:
    static constexpr const char* kWebsiteSetting = "website";
    static constexpr const char* kFacebookSetting = "facebookPage";
    static constexpr const char* kInstagramSetting = "instagramPage";
    static constexpr const char* kYoutubeSetting = "youtubeChannel";
    static constexpr const char* kPrivacyPolicySetting = "privacyPolicy";

    void OpenChannel() { open(kWebsiteSetting); }
    void OpenFacebook() { open(kFacebookSetting); }
    void OpenInstagram() { open(kInstagramSetting); }
    void OpenYoutube() { open(kYoutubeSetting); }
    void OpenPrivacyPolicy() { open(kPrivacyPolicySetting); }

private:
    void open(const char* setting);
};

}  // namespace stepwise
