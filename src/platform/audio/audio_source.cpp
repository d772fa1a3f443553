/*
 * Drives at most one voice of the Audio service for its component. The volume last sent is
 * remembered, so the check in each update() calls the service only after a change.
 */
#include "audio/audio_source.h"

#include "audio/audio.h"
#include "scene/engine.h"
#include "scene/scene_object.h"

namespace sw {

// Null while the object is in no scene; each caller checks for that.
Audio* AudioSource::audio() const { return object().scene() ? engine().service<Audio>() : nullptr; }

float AudioSource::heardVolume() const { return mute ? 0 : Audio::clampVolume(volume); }

void AudioSource::play() {
    Audio* a = audio();
    if (!a) return;
    // Without this the old voice would play on with nobody holding its id.
    if (voice_) a->stop(voice_);
    paused_ = false;
    appliedVolume_ = heardVolume();
    voice_ = a->play(clip, transform().position(), appliedVolume_, loop);
}

void AudioSource::stop() {
    if (Audio* a = audio(); a && voice_) a->stop(voice_);
    voice_ = 0;
    paused_ = false;
}

void AudioSource::pause() {
    Audio* a = audio();
    // A voice that has ended is not marked as paused, so a later unPause() does nothing.
    if (!a || !a->alive(voice_)) return;
    paused_ = true;
    a->pause(voice_, true);
}

void AudioSource::unPause() {
    Audio* a = audio();
    if (!a || !paused_) return;
    paused_ = false;
    a->pause(voice_, false);
}

bool AudioSource::isPlaying() const {
    Audio* a = audio();
    return a && !paused_ && a->alive(voice_);
}

void AudioSource::setVolume(float v) {
    volume = Audio::clampVolume(v);
    applyVolume();
}

void AudioSource::setMute(bool m) {
    mute = m;
    applyVolume();
}

void AudioSource::applyVolume() {
    if (appliedVolume_ == heardVolume()) return;
    appliedVolume_ = heardVolume();
    if (Audio* a = audio(); a && voice_) a->setVolume(voice_, appliedVolume_);
}

void AudioSource::start() {
    if (playOnStart) play();
}

void AudioSource::update() { applyVolume(); }

void AudioSource::onDestroy() { stop(); }

}  // namespace sw
