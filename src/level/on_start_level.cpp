#include "level/on_start_level.h"

#include "game/one_shot.h"
#include "scene/scene.h"

namespace stepwise {

// At creation rather than at start, so the first frame drawn already shows it.
void OnStartLevel::awake() {
    if (popUp) popUp->setActive(true);
}

void OnStartLevel::start() { startSequence(countDown()); }

sw::Sequence OnStartLevel::countDown() {
    co_await sw::WaitSeconds{kShowSeconds};
    playOneShot(*this, Sfx, SFXSoundVolume);
    if (!particleEffect.empty()) scene().spawn(particleEffect.path, transform().position());
    if (popUp) popUp->setActive(false);
}

void OnStartLevel::ClosePopUp() {
    if (popUp) popUp->setActive(false);
}

}  // namespace stepwise
