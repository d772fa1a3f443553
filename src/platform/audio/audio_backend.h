#pragma once
#include <cstdint>
#include <string>

namespace sw {

// One sound being played; 0 is no sound. Ids are never reused, so a stale id is harmless.
using VoiceId = std::int64_t;

// What actually makes (or pretends to make) the sound. The Audio service keeps the record
// and the pause rules; a backend only plays, pauses and stops voices.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual std::string name() const = 0;
    // Starts a clip of assets/sound at a volume of 0..1; 0 if it cannot be played.
    virtual VoiceId play(const std::string& clip, float volume, bool loop) = 0;
    virtual void stop(VoiceId voice) = 0;
    virtual void setPaused(VoiceId voice, bool paused) = 0;
    virtual void setVolume(VoiceId voice, float volume) = 0;
    // Playing or paused; false once it has ended or was stopped.
    virtual bool alive(VoiceId voice) const = 0;
    // Read from disk as it plays rather than decoded whole when it started.
    virtual bool streamed(VoiceId voice) const { (void)voice; return false; }
    // Real seconds since the last call, for backends that keep their own clock.
    virtual void advance(double seconds) { (void)seconds; }
    // The run is ending: every voice stops now, and a device may be left for the process's
    // end to close rather than waited for.
    virtual void endOfRun() {}
};

}  // namespace sw
