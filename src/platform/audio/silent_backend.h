#pragma once
#include <filesystem>
#include <istream>
#include <map>
#include <optional>
#include <string>

#include "audio/audio_backend.h"

namespace sw {

// Plays nothing, for headless runs and tests, but keeps each voice's state and lets it end
// after its clip's length (read from the WAV header; other formats count as zero length),
// so that "is it still playing" answers the same as with a sound card.
class SilentBackend : public AudioBackend {
public:
    struct Voice {
        std::string clip;
        float volume = 1;
        bool loop = false;
        bool paused = false;
        double elapsed = 0;
        double length = 0;
    };

    explicit SilentBackend(std::filesystem::path soundDir = {}) : soundDir_(std::move(soundDir)) {}

    std::string name() const override { return "silent"; }
    VoiceId play(const std::string& clip, float volume, bool loop) override;
    void stop(VoiceId voice) override { voices_.erase(voice); }
    void setPaused(VoiceId voice, bool paused) override;
    void setVolume(VoiceId voice, float volume) override;
    bool alive(VoiceId voice) const override { return voices_.count(voice) > 0; }
    void advance(double seconds) override;

    std::optional<Voice> voice(VoiceId id) const;
    double clipLength(const std::string& clip);

private:
    std::filesystem::path soundDir_;
    std::map<VoiceId, Voice> voices_;
    std::map<std::string, double> lengths_;
    VoiceId next_ = 1;
};

// Seconds of sound in a PCM WAV file; 0 if it is missing or not a WAV.
double wavSeconds(const std::filesystem::path& file);
double wavSeconds(std::istream&& in);

}  // namespace sw
