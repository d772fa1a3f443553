#include "audio/sdl_mixer_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <map>
#include <optional>
#include <vector>

#include "audio/silent_backend.h"
#include "core/log.h"
#include "core/sdl_subsystems.h"
#include "core/shared_library.h"
#include "files/asset_files.h"

namespace sw {

namespace fs = std::filesystem;

namespace {

constexpr int kChannels = 32;
// Files above this size (the music) are streamed from disk as they play, not decoded whole
// in the frame that starts them. The mixer streams one at a time.
constexpr std::uintmax_t kStreamBytes = 512 * 1024;

#ifdef __ANDROID__
const char* const kMixerLibrary = "libSDL2_mixer.so";
#else
const char* const kMixerLibrary = "libSDL2_mixer-2.0.so.0";
#endif

// SDL_mixer's functions, from the library opened when the sound starts.
struct Mixer {
    decltype(&Mix_OpenAudio) OpenAudio;
    decltype(&Mix_CloseAudio) CloseAudio;
    decltype(&Mix_AllocateChannels) AllocateChannels;
    decltype(&Mix_LoadWAV_RW) LoadWAV_RW;
    decltype(&Mix_LoadMUS_RW) LoadMUS_RW;
    decltype(&Mix_FreeChunk) FreeChunk;
    decltype(&Mix_FreeMusic) FreeMusic;
    decltype(&Mix_PlayChannelTimed) PlayChannelTimed;
    decltype(&Mix_PlayMusic) PlayMusic;
    decltype(&Mix_Volume) Volume;
    decltype(&Mix_VolumeMusic) VolumeMusic;
    decltype(&Mix_HaltChannel) HaltChannel;
    decltype(&Mix_HaltMusic) HaltMusic;
    decltype(&Mix_Pause) Pause;
    decltype(&Mix_Resume) Resume;
    decltype(&Mix_PauseMusic) PauseMusic;
    decltype(&Mix_ResumeMusic) ResumeMusic;
    decltype(&Mix_Playing) Playing;
    decltype(&Mix_PlayingMusic) PlayingMusic;
};

// Opened once per process (the mixer's state is the process's); null with `error` if it cannot be.
const Mixer* loadMixer(std::string& error) {
    static std::string loadError;
    static const std::optional<Mixer> mixer = []() -> std::optional<Mixer> {
        SharedLibrary lib;
        Mixer m{};
        const bool found =
            lib.open({kMixerLibrary}) && lib.find(m.OpenAudio, "Mix_OpenAudio") &&
            lib.find(m.CloseAudio, "Mix_CloseAudio") && lib.find(m.AllocateChannels, "Mix_AllocateChannels") &&
            lib.find(m.LoadWAV_RW, "Mix_LoadWAV_RW") && lib.find(m.LoadMUS_RW, "Mix_LoadMUS_RW") &&
            lib.find(m.FreeChunk, "Mix_FreeChunk") && lib.find(m.FreeMusic, "Mix_FreeMusic") &&
            lib.find(m.PlayChannelTimed, "Mix_PlayChannelTimed") && lib.find(m.PlayMusic, "Mix_PlayMusic") &&
            lib.find(m.Volume, "Mix_Volume") && lib.find(m.VolumeMusic, "Mix_VolumeMusic") &&
            lib.find(m.HaltChannel, "Mix_HaltChannel") && lib.find(m.HaltMusic, "Mix_HaltMusic") &&
            lib.find(m.Pause, "Mix_Pause") && lib.find(m.Resume, "Mix_Resume") &&
            lib.find(m.PauseMusic, "Mix_PauseMusic") && lib.find(m.ResumeMusic, "Mix_ResumeMusic") &&
            lib.find(m.Playing, "Mix_Playing") && lib.find(m.PlayingMusic, "Mix_PlayingMusic");
        if (found) return m;
        loadError = lib.error();
        return std::nullopt;
    }();
    error = loadError;
    return mixer ? &*mixer : nullptr;
}

bool openDevice(const Mixer& mix) {
    if (!startSdlSubsystem(SDL_INIT_AUDIO)) return false;
    if (mix.OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) == 0) return true;
    stopSdlSubsystem(SDL_INIT_AUDIO);
    return false;
}

int mixVolume(float v) { return static_cast<int>(std::lround(v * MIX_MAX_VOLUME)); }

// Each voice owns a mixer channel until it ends; a channel's next voice takes it over, so an
// old id then reads as ended.
class SdlMixerBackend : public AudioBackend {
public:
    SdlMixerBackend(const Mixer& mix, fs::path soundDir, Log& log)
        : mix_(mix), soundDir_(std::move(soundDir)), log_(log), owner_(kChannels, 0) {
        mix_.AllocateChannels(kChannels);
    }
    ~SdlMixerBackend() override {
        stopAll();
        for (auto& [name, chunk] : chunks_)
            if (chunk) mix_.FreeChunk(chunk);
        for (auto& [name, music] : streams_)
            if (music) mix_.FreeMusic(music);
        if (!closeDevice_) return;
        mix_.CloseAudio();
        stopSdlSubsystem(SDL_INIT_AUDIO);
    }

    std::string name() const override {
        const char* driver = SDL_GetCurrentAudioDriver();
        return std::string("sdl_mixer:") + (driver ? driver : "?");
    }

    VoiceId play(const std::string& clip, float volume, bool loop) override {
        if (Mix_Music* music = !streaming() ? stream(clip) : nullptr) {
            mix_.VolumeMusic(mixVolume(volume));
            if (mix_.PlayMusic(music, loop ? -1 : 0) < 0) {
                log_.warning("Audio: cannot play '" + clip + "': " + SDL_GetError());
                return 0;
            }
            musicVoice_ = next_++;
            return musicVoice_;
        }
        Mix_Chunk* chunk = load(clip);
        if (!chunk) return 0;
        // Paused channels count as playing, so a paused voice keeps its channel.
        int channel = 0;
        while (channel < kChannels && mix_.Playing(channel)) ++channel;
        if (channel == kChannels) {
            log_.warning("Audio: every channel is busy; '" + clip + "' is not played");
            return 0;
        }
        mix_.Volume(channel, mixVolume(volume));  // before it starts, so it never sounds at full volume
        if (mix_.PlayChannelTimed(channel, chunk, loop ? -1 : 0, -1) < 0) {
            log_.warning("Audio: cannot play '" + clip + "': " + SDL_GetError());
            return 0;
        }
        const VoiceId id = next_++;
        owner_[channel] = id;
        channels_[id] = channel;
        return id;
    }

    void stop(VoiceId voice) override {
        if (isMusic(voice)) {
            mix_.HaltMusic();
            musicVoice_ = 0;
            return;
        }
        if (int ch = channelOf(voice); ch >= 0) mix_.HaltChannel(ch);
        channels_.erase(voice);
    }
    void setPaused(VoiceId voice, bool paused) override {
        if (isMusic(voice)) return paused ? mix_.PauseMusic() : mix_.ResumeMusic();
        if (int ch = channelOf(voice); ch >= 0) paused ? mix_.Pause(ch) : mix_.Resume(ch);
    }
    void setVolume(VoiceId voice, float volume) override {
        if (isMusic(voice)) {
            mix_.VolumeMusic(mixVolume(volume));
            return;
        }
        if (int ch = channelOf(voice); ch >= 0) mix_.Volume(ch, mixVolume(volume));
    }
    bool alive(VoiceId voice) const override {
        // A paused stream counts as playing, as a paused channel does.
        if (isMusic(voice)) return mix_.PlayingMusic();
        const int ch = channelOf(voice);
        return ch >= 0 && mix_.Playing(ch);
    }
    bool streamed(VoiceId voice) const override { return isMusic(voice); }
    void advance(double) override {
        if (musicVoice_ && !mix_.PlayingMusic()) musicVoice_ = 0;
        std::erase_if(channels_, [this](const auto& e) { return !owns(e.first, e.second) || !mix_.Playing(e.second); });
    }

    // Closing the device waits for SDL's thread to play out two buffers; a game that is
    // ending gives it back with the process instead, silent from here on.
    void endOfRun() override {
        stopAll();
        closeDevice_ = false;
    }

private:
    void stopAll() {
        mix_.HaltChannel(-1);
        channels_.clear();
        mix_.HaltMusic();
        musicVoice_ = 0;
    }
    bool isMusic(VoiceId voice) const { return voice != 0 && voice == musicVoice_; }
    bool streaming() const { return musicVoice_ != 0 && mix_.PlayingMusic(); }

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
                music = mix_.LoadMUS_RW(rw, 1);
            if (!music) log_.warning("Audio: cannot stream '" + clip + "' (" + SDL_GetError() + "); it is decoded whole");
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
            chunk = mix_.LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
            if (chunk) break;
        }
        if (!chunk) log_.error("Audio: cannot load the sound '" + clip + "' from " + soundDir_.string());
        chunks_[clip] = chunk;  // a missing clip is reported once
        return chunk;
    }

    const Mixer& mix_;
    fs::path soundDir_;
    Log& log_;
    std::vector<VoiceId> owner_;
    std::map<VoiceId, int> channels_;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::map<std::string, Mix_Music*> streams_;
    VoiceId musicVoice_ = 0;
    VoiceId next_ = 1;
    bool closeDevice_ = true;
};

}  // namespace

std::unique_ptr<AudioBackend> openSdlMixerBackend(const fs::path& soundDir, Log& log, Log& openingLog) {
    std::string error;
    const Mixer* mix = loadMixer(error);
    if (!mix) {
        openingLog.warning("Audio: SDL_mixer cannot be loaded (" + error + "); sound is silent");
        return std::make_unique<SilentBackend>(soundDir);
    }
    if (!openDevice(*mix)) {
        openingLog.warning(std::string("Audio: no sound device (") + SDL_GetError() + "); trying SDL's dummy driver");
        setSdlHint(SDL_HINT_AUDIODRIVER, "dummy", true);
        if (!openDevice(*mix)) {
            openingLog.warning(std::string("Audio: the dummy driver failed too (") + SDL_GetError() + "); sound is silent");
            return std::make_unique<SilentBackend>(soundDir);
        }
    }
    return std::make_unique<SdlMixerBackend>(*mix, soundDir, log);
}

}  // namespace sw
