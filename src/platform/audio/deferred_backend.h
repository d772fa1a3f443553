#pragma once
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "audio/audio_backend.h"
#include "core/log.h"

namespace sw {

// A sound device that comes up beside the first frames instead of before them: the real
// backend is made on a thread of its own (loading SDL_mixer and opening the device take about
// ten milliseconds), and what the game asks of the sound until it is there is kept and handed
// over, in order, at the first call or frame's end after it is. Voices keep the ids handed
// out here, so callers never see the change.
class DeferredBackend : public AudioBackend {
public:
    // Runs on the opener's thread; the lines it writes to the log it is given reach `log` on
    // the main thread when its backend is taken over.
    using Opener = std::function<std::unique_ptr<AudioBackend>(Log&)>;
    DeferredBackend(Opener open, Log& log);
    ~DeferredBackend() override;  // waits for the opener, if it was started

    std::string name() const override;  // "opening" until the backend is taken over
    VoiceId play(const std::string& clip, float volume, bool loop) override;
    void stop(VoiceId voice) override;
    void setPaused(VoiceId voice, bool paused) override;
    void setVolume(VoiceId voice, float volume) override;
    bool alive(VoiceId voice) const override;
    bool streamed(VoiceId voice) const override;
    void advance(double seconds) override;
    void endOfRun() override;

    // Starts the opener's thread (once; later calls do nothing).
    void startOpening();
    // Starts the opener if need be, waits for it and takes its backend over.
    void waitUntilOpen();
    bool opened() const { return backend_ != nullptr; }
    bool openingStarted() const { return !open_; }
    // The opener's thread has ended (its backend may not be taken over yet).
    bool openerDone() const { return ready_.load(std::memory_order_acquire); }

private:
    struct Kept {
        std::string clip;
        float volume = 1;
        bool loop = false;
        bool paused = false;
    };
    // True once the real backend is in use; false while the opener is still at work.
    bool takeOver();
    VoiceId real(VoiceId voice) const;

    Log& log_;
    Opener open_;  // until the opener's thread starts
    Log openerLog_;
    std::unique_ptr<AudioBackend> made_;  // the opener's, read once `ready_` is set
    std::atomic<bool> ready_{false};
    std::thread opener_;
    std::unique_ptr<AudioBackend> backend_;
    std::map<VoiceId, Kept> kept_;       // asked for before the backend was there
    std::map<VoiceId, VoiceId> voices_;  // the ids handed out, to the backend's own
    VoiceId next_ = 1;
    bool ending_ = false;
};

}  // namespace sw
