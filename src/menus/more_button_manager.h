#pragma once
#include "anim/animator.h"
#include "scene/component.h"
#include "scene/ref.h"
#include "scene/scene_object.h"

namespace stepwise {

// The main menu's sliding "more" panel and the information panels it opens.
class MoreButtonManager : public sw::Component {
public:
    sw::Ref<sw::SceneObject> moreUI;
    sw::Ref<sw::SceneObject> howToPlayUI;
    sw::Ref<sw::SceneObject> creditUI;
    sw::Ref<sw::SceneObject> comingSoonUI;
    sw::Ref<sw::Animator> animator;
    sw::Ref<sw::SceneObject> watchAdUI;

    // The key of the store page's address among the project's settings.
    static constexpr const char* kStorePageSetting = "storePage";

    void OnMore();
    void CloseUI();
    void HowToPlay();
    void CloseHowToPlay();
    void Credit();
    void CloseCredit();
    void ComingSoonUI();
    void CloseComingSoonUI();
    void WatchAdUI();
    void CloseWatchAdUI();
    void RateOnPlayStore();
};

}  // namespace stepwise
