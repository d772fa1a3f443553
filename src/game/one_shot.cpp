/*
 * Hands a clip to the audio service, or does nothing when the clip is empty or the service
 * missing.
 */
#include "game/one_shot.h"

#include "audio/audio.h"
#include "render/camera.h"
#include "scene/engine.h"

namespace stepwise {

void playOneShot(sw::Component& from, const sw::AudioClip& clip, float volume) {
    if (clip.empty()) return;
    auto* audio = from.engine().service<sw::Audio>();
    if (!audio) return;
    sw::Camera* camera = sw::Camera::main(from.scene());
    // With no main camera the sound still plays, at a default position.
    const sw::Vec3 at = camera ? camera->transform().position() : sw::Vec3{};
    audio->playOneShot(clip, at, volume);
}

}  // namespace stepwise
