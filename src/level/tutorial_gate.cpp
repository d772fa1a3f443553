/*
 * Chooses at awake whether the first level's tutorial is active, with a static flag carrying
 * ShowAgain's request over the scene load.
 */
#include "level/tutorial_gate.h"

#include "game/one_shot.h"
#include "level/progress.h"
#include "menus/transition.h"
#include "scene/engine.h"

namespace stepwise {

bool TutorialGate::askedAgain = false;

void TutorialGate::awake() {
    sw::SceneObject* t = tutorial.get();
    // Returns before the flag is cleared, so a gate without a tutorial leaves a request pending.
    if (!t) return;
    const bool show = askedAgain || !levelFinished(engine(), firstLevelIndex());
    askedAgain = false;
    t->setActive(show);
}

void TutorialGate::ShowAgain() {
    playOneShot(*this, onClickSFX, SFXSoundVolume);
    askedAgain = true;
    const auto& list = engine().scenes().buildList();
    const std::size_t first = static_cast<std::size_t>(firstLevelIndex());
    if (first < list.size()) startSequence(fadeAndLoad(engine(), transitionAnim, SceneTarget::named(list[first].name)));
}

}  // namespace stepwise
