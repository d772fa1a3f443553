#pragma once
#include "scene/assets.h"
#include "scene/component.h"
#include "scene/ref.h"
#include "scene/scene_object.h"

namespace sw {
class Animator;
class Collider;
class Text;
}  // namespace sw

namespace stepwise {

// The end of the side-scroller course: when the character runs into its trigger it cheers
// once, stops the character where it stands (the run is over) and shows the finish panel,
// whose `summary` says what the run took. The panel leads home or restarts.
class CourseGoal : public sw::Component {
public:
    sw::Ref<sw::SceneObject> panel;
    sw::AudioClip winningSFX;
    sw::Prefab winningVFX;
    float SFXSoundVolume = 0.7f;
    sw::Ref<sw::Text> summary;
    bool reached = false;

    void onTriggerEnter(sw::Collider& other) override;
};

// The level select's way into the side-scroller: the screen fades and the course loads.
class SideScrollerDoor : public sw::Component {
public:
    sw::Ref<sw::Animator> transitionAnim;
    sw::AudioClip onClickSFX;
    float SFXSoundVolume = 0.7f;

    static constexpr const char* kScene = "Side Scroller";

    void Open();
};

}  // namespace stepwise
