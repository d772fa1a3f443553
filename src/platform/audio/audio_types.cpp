/*
 * Registers AudioSource with its public fields and its operations under string names. Volume and
 * mute appear both ways: a written field waits for the component's next update(), while the setter
 * applies it at once.
 */
#include "audio/audio_types.h"

#include "audio/audio_source.h"
#include "data/field_traits.h"

namespace sw {

void registerAudioTypes(TypeRegistry& types) {
    registerType<AudioSource>(types, "AudioSource")
        .field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("loop", &AudioSource::loop)
        .field("playOnStart", &AudioSource::playOnStart)
        .field("mute", &AudioSource::mute)
        .op("Play", &AudioSource::play)
        .op("Stop", &AudioSource::stop)
        .op("Pause", &AudioSource::pause)
        .op("UnPause", &AudioSource::unPause)
        .op("SetVolume", &AudioSource::setVolume)
        .op("SetMute", &AudioSource::setMute);
}

}  // namespace sw
