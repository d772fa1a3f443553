/*
 * Queues sound requests while a backend is being made, then replays them on it and forwards later
 * calls. A voice sits in `kept_` until `takeOver` moves it to `voices_`, which maps the id handed
 * out to the backend's own. Only `play`, `advance` and `waitUntilOpen` attempt that move; `stop`,
 * `setPaused` and `setVolume` just edit a voice still kept. The opener's thread shares `made_` and
 * `openerLog_` with the main thread, which leaves both alone until `ready_` is set or the thread
 * is joined.
 */
#include "audio/deferred_backend.h"

#include "audio/silent_backend.h"

namespace sw {

DeferredBackend::DeferredBackend(Opener open, Log& log) : log_(log), open_(std::move(open)) {
    openerLog_.setEcho(false);  // echoed when copied on the main thread
}

void DeferredBackend::startOpening() {
    if (!open_) return;
#ifdef __EMSCRIPTEN__
    // A page's sound works only if opened on the main thread, within a tap or a key press.
    made_ = open_(openerLog_);
    open_ = nullptr;
    ready_.store(true, std::memory_order_release);
    return;
#endif
    opener_ = std::thread([this, open = std::move(open_)] {
        made_ = open(openerLog_);
        // Set last: the release, paired with the acquire in `takeOver`, makes `made_` and the log
        // lines visible there.
        ready_.store(true, std::memory_order_release);
    });
    open_ = nullptr;
}

DeferredBackend::~DeferredBackend() {
    if (opener_.joinable()) opener_.join();
    // Never taken over: the device still has to be let go as the run asked.
    if (made_ && ending_) made_->endOfRun();
}

bool DeferredBackend::takeOver() {
    if (backend_) return true;
    if (!ready_.load(std::memory_order_acquire)) return false;
    if (opener_.joinable()) opener_.join();
    // An opener that returned null still yields a backend, so `backend_` is never null past this
    // point.
    backend_ = made_ ? std::move(made_) : std::make_unique<SilentBackend>();
    for (const LogEntry& e : openerLog_.entries()) log_.write(e.level, e.text);
    // The map is sorted by id, so voices start in the order they were asked for. One that fails
    // gets no entry and reads as ended: if 1 fails and 2 starts as the backend's 1, `voices_`
    // holds only 2 → 1.
    for (const auto& [id, k] : kept_)
        if (const VoiceId v = backend_->play(k.clip, k.volume, k.loop)) {
            if (k.paused) backend_->setPaused(v, true);
            voices_[id] = v;
        }
    kept_.clear();
    if (ending_) backend_->endOfRun();
    return true;
}

void DeferredBackend::waitUntilOpen() {
    startOpening();
    if (opener_.joinable()) opener_.join();
    takeOver();
}

VoiceId DeferredBackend::real(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() ? it->second : 0;
}

std::string DeferredBackend::name() const { return backend_ ? backend_->name() : "opening"; }

VoiceId DeferredBackend::play(const std::string& clip, float volume, bool loop) {
    if (ending_) return 0;
    const VoiceId id = next_++;
    // Taking over first starts the kept voices before this one.
    if (!takeOver()) {
        kept_[id] = {clip, volume, loop};
        return id;
    }
    const VoiceId v = backend_->play(clip, volume, loop);
    if (!v) return 0;
    voices_[id] = v;
    return id;
}

void DeferredBackend::stop(VoiceId voice) {
    if (kept_.erase(voice)) return;
    if (const VoiceId v = real(voice)) backend_->stop(v);
    voices_.erase(voice);
}

void DeferredBackend::setPaused(VoiceId voice, bool paused) {
    if (auto it = kept_.find(voice); it != kept_.end()) it->second.paused = paused;
    else if (const VoiceId v = real(voice)) backend_->setPaused(v, paused);
}

void DeferredBackend::setVolume(VoiceId voice, float volume) {
    if (auto it = kept_.find(voice); it != kept_.end()) it->second.volume = volume;
    else if (const VoiceId v = real(voice)) backend_->setVolume(v, volume);
}

bool DeferredBackend::alive(VoiceId voice) const {
    if (kept_.count(voice)) return true;  // it plays as soon as the device is there
    const VoiceId v = real(voice);
    return v && backend_->alive(v);
}

bool DeferredBackend::streamed(VoiceId voice) const {
    const VoiceId v = real(voice);
    return v && backend_->streamed(v);
}

void DeferredBackend::advance(double seconds) {
    if (!takeOver()) return;
    backend_->advance(seconds);
    // Ended voices are dropped here, or the map would grow with every sound.
    std::erase_if(voices_, [this](const auto& e) { return !backend_->alive(e.second); });
}

void DeferredBackend::endOfRun() {
    ending_ = true;
    kept_.clear();
    voices_.clear();
    if (backend_) backend_->endOfRun();
}

}  // namespace sw
