#pragma once
#include <set>
#include <string>

#include "anim/animator.h"
#include "scene/assets.h"
#include "scene/component.h"
#include "scene/ref.h"
#include "scene/scene_object.h"
#include "scene/sequence.h"

namespace sw {
class Button;
class Text;
class UIRect;
}

namespace stepwise {

class LevelManager;

// The main menu's "Continue": shown once the first level is finished, it opens the first level
// not yet finished, or the level select once every level is. While it shows, the play button
// makes room: it takes the mirror image of Continue's place and width.
class ContinueGame : public sw::Component {
public:
    sw::Ref<sw::SceneObject> button;
    sw::Ref<sw::UIRect> playButton;
    sw::Ref<sw::Animator> transitionAnim;
    sw::AudioClip onClickSFX;
    float SFXSoundVolume = 0.7f;

    void start() override;
    void Continue();
};

// The stars of every level together, in a label ("7 / 36").
class StarsTotal : public sw::Component {
public:
    sw::Ref<sw::Text> label;

    void start() override;
};

// The level select's best stars: under each level button, the child row `rowName` holds three
// pictures lit for the stars that level has earned (FinishedLevelMarks shows the row).
class LevelSelectStars : public sw::Component {
public:
    sw::Ref<LevelManager> levels;
    std::string rowName = "Stars";
    sw::Sprite fullStar;
    sw::Sprite emptyStar;

    void start() override;
};

// Says why a locked level does not open: each locked button shows its child `lockName`, a
// button of its own bound to Locked with the level's build index.
class LockedLevelNotice : public sw::Component {
public:
    sw::Ref<LevelManager> levels;
    std::string lockName = "Lock";
    sw::Ref<sw::SceneObject> panel;
    sw::Ref<sw::Text> label;
    float seconds = 2.5f;
    sw::AudioClip onClickSFX;
    float SFXSoundVolume = 0.7f;

    void update() override;
    void Locked(int buildIndex);

private:
    sw::Sequence hideLater(int shown);
    int shown_ = 0;
    std::set<const sw::Button*> bound_;
};

}  // namespace stepwise
