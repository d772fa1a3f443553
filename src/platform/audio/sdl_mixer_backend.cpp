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
// Files above this size (the music) are streamed from disk as they play, not decoded whole
// in the frame that starts them. The mixer streams one at a time.
constexpr std::uintmax_t kStreamBytes = 512 * 1024;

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
        Mix_HaltMusic();
        for (auto& [name, music] : streams_)
            if (music) Mix_FreeMusic(music);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    std::string name() const override {
        const char* driver = SDL_GetCurrentAudioDriver();
        return std::string("sdl_mixer:") + (driver ? driver : "?");
    }

    VoiceId play(const std::string& clip, float volume, bool loop) override {
        if (Mix_Music* music = !streaming() ? stream(clip) : nullptr) {
            Mix_VolumeMusic(mixVolume(volume));
            if (Mix_PlayMusic(music, loop ? -1 : 0) < 0) {
                log_.warning("Audio: cannot play '" + clip + "': " + Mix_GetError());
                return 0;
            }
            musicVoice_ = next_++;
            return musicVoice_;
        }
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
        if (isMusic(voice)) {
            Mix_HaltMusic();
            musicVoice_ = 0;
            return;
        }
        if (int ch = channelOf(voice); ch >= 0) Mix_HaltChannel(ch);
        channels_.erase(voice);
    }
    void setPaused(VoiceId voice, bool paused) override {
        if (isMusic(voice)) return paused ? Mix_PauseMusic() : Mix_ResumeMusic();
        if (int ch = channelOf(voice); ch >= 0) paused ? Mix_Pause(ch) : Mix_Resume(ch);
    }
    void setVolume(VoiceId voice, float volume) override {
        if (isMusic(voice)) {
            Mix_VolumeMusic(mixVolume(volume));
            return;
        }
        if (int ch = channelOf(voice); ch >= 0) Mix_Volume(ch, mixVolume(volume));
    }
    bool alive(VoiceId voice) const override {
        // A paused stream counts as playing, as a paused channel does.
        if (isMusic(voice)) return Mix_PlayingMusic();
        const int ch = channelOf(voice);
        return ch >= 0 && Mix_Playing(ch);
    }
    bool streamed(VoiceId voice) const override { return isMusic(voice); }
    void advance(double) override {
        if (musicVoice_ && !Mix_PlayingMusic()) musicVoice_ = 0;
        std::erase_if(channels_, [this](const auto& e) { return !owns(e.first, e.second) || !Mix_Playing(e.second); });
    }

private:
    bool isMusic(VoiceId voice) const { return voice != 0 && voice == musicVoice_; }
    bool streaming() const { return musicVoice_ != 0 && Mix_PlayingMusic(); }

    // The stream of a long clip, opened on first use and kept; null for a short clip, which
    // is decoded whole like any other.
    Mix_Music* stream(const std::string& clip) {
        if (auto it = streams_.find(clip); it != streams_.end()) return it->second;
        Mix_Music* music = nullptr;
        const AssetFiles sounds(soundDir_);
        for (const char* ext : {".wav", ".ogg"}) {
            const std::string file = clip + ext;
            std::error_code ec;
            if (!sounds.exists(file) || fs::file_size(soundDir_ / file, ec) <= kStreamBytes || ec) continue;
            // The mixer reads the file as it plays and closes it when the music is freed.
            if (SDL_RWops* rw = SDL_RWFromFile((soundDir_ / file).string().c_str(), "rb"))
                music = Mix_LoadMUS_RW(rw, 1);
            if (!music) log_.warning("Audio: cannot stream '" + clip + "' (" + Mix_GetError() + "); it is decoded whole");
            break;
        }
        streams_[clip] = music;
        return music;
    }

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
    std::map<std::string, Mix_Music*> streams_;
    VoiceId musicVoice_ = 0;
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
