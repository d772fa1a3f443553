/*
 * Writes each request with a non-empty clip to the record, then passes it to the backend, and
 * tracks the started voices in ownPause_. That map is the gate for later calls: stopping, pausing
 * or changing the volume of a voice it does not hold never reaches the backend. endOfFrame()
 * removes the voices that have ended.
 */
#include "audio/audio.h"

#include <nlohmann/json.hpp>

namespace sw {

Audio::Audio(const Time& time, std::unique_ptr<AudioBackend> backend) : time_(time), backend_(std::move(backend)) {}

Audio::~Audio() {
    for (auto& [voice, own] : ownPause_) backend_->stop(voice);
}

void Audio::add(const AudioClip& clip, Vec3 position, float volume, bool loop) {
    record_.push_back({time_.frameCount, clip.name, volume, position, paused_, loop});
}

void Audio::playOneShot(const AudioClip& clip, Vec3 position, float volume) {
    if (clip.empty()) return;
    volume = clampVolume(volume);
    add(clip, position, volume, false);
    if (paused_) return;
    // The caller gets no id for a one-shot, but it is tracked as well, so the global pause and the
    // destructor reach it.
    if (VoiceId v = backend_->play(clip.name, volume, false)) ownPause_[v] = false;
}

VoiceId Audio::play(const AudioClip& clip, Vec3 position, float volume, bool loop) {
    if (clip.empty()) return 0;
    volume = clampVolume(volume);
    // Recorded before the backend is asked, so a clip it cannot play is still in the record.
    add(clip, position, volume, loop);
    const VoiceId v = backend_->play(clip.name, volume, loop);
    if (!v) return 0;
    ownPause_[v] = false;
    if (paused_) backend_->setPaused(v, true);
    return v;
}

void Audio::stop(VoiceId voice) {
    if (ownPause_.erase(voice)) backend_->stop(voice);
}

void Audio::pause(VoiceId voice, bool paused) {
    auto it = ownPause_.find(voice);
    if (it == ownPause_.end()) return;
    it->second = paused;
    // Lifting a voice's own pause during the global pause keeps it held; only the flag changes.
    backend_->setPaused(voice, paused || paused_);
}

void Audio::setVolume(VoiceId voice, float volume) {
    if (ownPause_.count(voice)) backend_->setVolume(voice, clampVolume(volume));
}

bool Audio::alive(VoiceId voice) const { return ownPause_.count(voice) && backend_->alive(voice); }

void Audio::setPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    // A voice paused by itself stays paused when the global pause ends.
    for (auto& [voice, own] : ownPause_) backend_->setPaused(voice, own || paused_);
}

void Audio::endOfRun() {
    backend_->endOfRun();
    ownPause_.clear();
}

void Audio::endOfFrame() {
    // The backend's clock moves first, so a voice that ends within this frame is dropped in the
    // same frame.
    backend_->advance(time_.unscaledDeltaTime);
    std::erase_if(ownPause_, [this](const auto& entry) { return !backend_->alive(entry.first); });
}

DumpSource Audio::dumpSource() const {
    // The function captures this object, so it must not be called after the Audio is gone.
    return {"sounds", [this] {
                nlohmann::json out = nlohmann::json::array();
                for (const SoundRecord& r : record_) {
                    nlohmann::json j = {{"frame", r.frame},
                                        {"clip", r.clip},
                                        {"volume", r.volume},
                                        {"position", {r.position.x, r.position.y, r.position.z}}};
                    if (r.paused) j["paused"] = true;
                    if (r.loop) j["loop"] = true;
                    out.push_back(std::move(j));
                }
                return out;
            }};
}

}  // namespace sw
