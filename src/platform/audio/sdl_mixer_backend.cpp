#include "audio/sdl_mixer_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <map>
#include <vector>

#include "app/log.h"
#include "audio/silent_backend.h"
#include "files/asset_files.h"

namespace sw {

namespace fs = std::filesystem;

namespace {

constexpr int kChannels = 32;

bool openDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) == 0) return true;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

int mixVolume(float v) { return static_cast<int>(std::lround(v * MIX_MAX_VOLUME)); }

// Each voice owns a mixer channel until it ends; a channel's next voice takes it over, so an
// old id then reads as ended.
class SdlMixerBackend : public AudioBackend {
public:
    SdlMixerBackend(fs::path soundDir, Log& log) : soundDir_(std::move(soundDir)), log_(log), owner_(kChannels, 0) {
        Mix_AllocateChannels(kChannels);
    }
    ~SdlMixerBackend() override {
        for (auto& [voice, channel] : channels_)
            if (owns(voice, channel)) Mix_HaltChannel(channel);
        for (auto& [name, chunk] : chunks_)
            if (chunk) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    std::string name() const override {
        const char* driver = SDL_GetCurrentAudioDriver();
        return std::string("sdl_mixer:") + (driver ? driver : "?");
    }

    VoiceId play(const std::string& clip, float volume, bool loop) override {
        Mix_Chunk* chunk = load(clip);
        if (!chunk) return 0;
        // Paused channels count as playing, so a paused voice keeps its channel.
        int channel = 0;
        while (channel < kChannels && Mix_Playing(channel)) ++channel;
        if (channel == kChannels) {
            log_.warning("Audio: every channel is busy; '" + clip + "' is not played");
            return 0;
        }
        Mix_Volume(channel, mixVolume(volume));  // before it starts, so it never sounds at full volume
        if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
            log_.warning("Audio: cannot play '" + clip + "': " + Mix_GetError());
            return 0;
        }
        const VoiceId id = next_++;
        owner_[channel] = id;
        channels_[id] = channel;
        return id;
    }

    void stop(VoiceId voice) override {
        if (int ch = channelOf(voice); ch >= 0) Mix_HaltChannel(ch);
        channels_.erase(voice);
    }
    void setPaused(VoiceId voice, bool paused) override {
        if (int ch = channelOf(voice); ch >= 0) paused ? Mix_Pause(ch) : Mix_Resume(ch);
    }
    void setVolume(VoiceId voice, float volume) override {
        if (int ch = channelOf(voice); ch >= 0) Mix_Volume(ch, mixVolume(volume));
    }
    bool alive(VoiceId voice) const override {
        const int ch = channelOf(voice);
        return ch >= 0 && Mix_Playing(ch);
    }
    void advance(double) override {
        std::erase_if(channels_, [this](const auto& e) { return !owns(e.first, e.second) || !Mix_Playing(e.second); });
    }

private:
    bool owns(VoiceId voice, int channel) const { return owner_[channel] == voice; }
    int channelOf(VoiceId voice) const {
        auto it = channels_.find(voice);
        return it != channels_.end() && owns(voice, it->second) ? it->second : -1;
    }

    Mix_Chunk* load(const std::string& clip) {
        auto it = chunks_.find(clip);
        if (it != chunks_.end()) return it->second;
        Mix_Chunk* chunk = nullptr;
        const AssetFiles sounds(soundDir_);
        std::string bytes, error;
        for (const char* ext : {".wav", ".ogg"}) {
            if (!sounds.read(clip + ext, bytes, error)) continue;
            // The chunk is decoded in full, so the bytes need not outlive the call.
            chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
            if (chunk) break;
        }
        if (!chunk) log_.error("Audio: cannot load the sound '" + clip + "' from " + soundDir_.string());
        chunks_[clip] = chunk;  // a missing clip is reported once
        return chunk;
    }

    fs::path soundDir_;
    Log& log_;
    std::vector<VoiceId> owner_;
    std::map<VoiceId, int> channels_;
    std::map<std::string, Mix_Chunk*> chunks_;
    VoiceId next_ = 1;
};

}  // namespace

std::unique_ptr<AudioBackend> openSdlMixerBackend(const fs::path& soundDir, Log& log) {
    if (!openDevice()) {
        log.warning(std::string("Audio: no sound device (") + SDL_GetError() + "); trying SDL's dummy driver");
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        if (!openDevice()) {
            log.warning(std::string("Audio: the dummy driver failed too (") + SDL_GetError() + "); sound is silent");
            return std::make_unique<SilentBackend>(soundDir);
        }
    }
    return std::make_unique<SdlMixerBackend>(soundDir, log);
}

}  // namespace sw
