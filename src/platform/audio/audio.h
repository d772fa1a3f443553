#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "audio/audio_backend.h"
#include "data/dump_source.h"
#include "scene/assets.h"
#include "scene/math.h"
#include "scene/system.h"
#include "scene/time.h"

namespace sw {

// One sound the game asked for. Kept for the whole run: tests and the dump read all of it.
struct SoundRecord {
    std::int64_t frame = 0;
    std::string clip;
    float volume = 1;     // 0..1, as played (0 for a muted source)
    Vec3 position;        // where it was asked for; a 2D game does not pan
    bool paused = false;  // asked for while all sound was paused
    bool loop = false;
};

// The game's sound: one-shots, the voices of audio sources, and one global pause. The
// record is kept here, so it is the same whichever backend plays.
class Audio : public System {
public:
    Audio(const Time& time, std::unique_ptr<AudioBackend> backend);
    ~Audio() override;

    // Dropped (but recorded, as paused) while all sound is paused.
    void playOneShot(const AudioClip& clip, Vec3 position, float volume = 1);

    // Voices for audio sources. A voice started during the global pause starts paused.
    VoiceId play(const AudioClip& clip, Vec3 position, float volume, bool loop);
    void stop(VoiceId voice);
    // The voice's own pause; the global pause holds it as well.
    void pause(VoiceId voice, bool paused);
    void setVolume(VoiceId voice, float volume);
    bool alive(VoiceId voice) const;

    void setPaused(bool paused);
    bool paused() const { return paused_; }
    // The run is ending: every voice stops at once (the record stays).
    void endOfRun();

    const std::vector<SoundRecord>& record() const { return record_; }
    // The "sounds" key of the dump.
    DumpSource dumpSource() const;
    AudioBackend& backend() const { return *backend_; }

    void endOfFrame() override;

    static float clampVolume(float v) { return v > 0 ? (v < 1 ? v : 1) : 0; }

private:
    void add(const AudioClip& clip, Vec3 position, float volume, bool loop);

    const Time& time_;
    std::unique_ptr<AudioBackend> backend_;
    std::vector<SoundRecord> record_;
    std::map<VoiceId, bool> ownPause_;  // live voices and whether they are paused by themselves
    bool paused_ = false;
};

}  // namespace sw
