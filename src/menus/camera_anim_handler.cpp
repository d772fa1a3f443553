/*
 * Both public moves go through one helper, which plays the slide sound if a clip is set and then
 * sets the animator's flag. Asking for the shot already in view still plays the sound.
 */
#include "menus/camera_anim_handler.h"

#include "audio/audio.h"
#include "scene/engine.h"

namespace stepwise {

void CameraAnimHandler::NextShot() { slideTo(true); }
void CameraAnimHandler::PrevShot() { slideTo(false); }

void CameraAnimHandler::slideTo(bool second) {
    if (auto* audio = engine().service<sw::Audio>(); audio && !slideSFX.empty())
        audio->playOneShot(slideSFX, kSoundPoint, SFXSoundVolume);
    if (auto* a = animator.get()) a->setBool("Shot", second);
}

}  // namespace stepwise
