/*
 * Keeps time for sounds that are not heard: play stores a voice with its clip's length in seconds,
 * and advance adds time to the unpaused ones and erases each non-looping voice that has reached
 * its length. Time moves only through advance. Ids are not reused, so the setters ignore an ended
 * voice and voice returns nothing for it. Lengths are cached per clip.
 */
#include "audio/silent_backend.h"

#include <cstring>
#include <fstream>
#include <sstream>

#include "files/asset_files.h"

namespace sw {

VoiceId SilentBackend::play(const std::string& clip, float volume, bool loop) {
    const VoiceId id = next_++;
    voices_[id] = Voice{clip, volume, loop, false, 0, clipLength(clip)};
    return id;
}

void SilentBackend::setPaused(VoiceId voice, bool paused) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.paused = paused;
}

void SilentBackend::setVolume(VoiceId voice, float volume) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.volume = volume;
}

void SilentBackend::advance(double seconds) {
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        if (!v.paused) v.elapsed += seconds;
        if (!v.loop && v.elapsed >= v.length)
            it = voices_.erase(it);
        else
            ++it;
    }
}

std::optional<SilentBackend::Voice> SilentBackend::voice(VoiceId id) const {
    auto it = voices_.find(id);
    if (it == voices_.end()) return std::nullopt;
    return it->second;
}

double SilentBackend::clipLength(const std::string& clip) {
    auto it = lengths_.find(clip);
    if (it != lengths_.end()) return it->second;
    std::string bytes, error;
    // An unset folder or an unreadable file gives 0, which is cached too, so the file is not tried
    // again.
    const double seconds = !soundDir_.empty() && AssetFiles(soundDir_).read(clip + ".wav", bytes, error)
                               ? wavSeconds(std::istringstream(bytes))
                               : 0;
    lengths_[clip] = seconds;
    return seconds;
}

namespace {
std::uint32_t le32(const unsigned char* p) {
    // The top byte is widened first, since shifting a byte of 0x80 or more by 24 would overflow a
    // signed int.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
}  // namespace

double wavSeconds(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return wavSeconds(std::move(in));
}

double wavSeconds(std::istream&& in) {
    unsigned char riff[12];
    if (!in.read(reinterpret_cast<char*>(riff), 12) || std::memcmp(riff, "RIFF", 4) || std::memcmp(riff + 8, "WAVE", 4))
        return 0;
    std::uint32_t byteRate = 0;
    unsigned char head[8];
    while (in.read(reinterpret_cast<char*>(head), 8)) {
        const std::uint32_t size = le32(head + 4);
        if (!std::memcmp(head, "fmt ", 4)) {
            unsigned char fmt[16];
            if (size < 16 || !in.read(reinterpret_cast<char*>(fmt), 16)) return 0;
            byteRate = le32(fmt + 8);
            // 16 bytes of the chunk are already read: a size of 18 skips 2 more.
            in.seekg(size - 16 + (size & 1), std::ios::cur);
        } else if (!std::memcmp(head, "data", 4)) {
            // 176400 bytes at 88200 bytes a second give 2 seconds; data that comes before the
            // format chunk gives 0.
            return byteRate ? static_cast<double>(size) / byteRate : 0;
        } else {
            in.seekg(size + (size & 1), std::ios::cur);  // chunks are padded to even sizes
        }
    }
    return 0;
}

}  // namespace sw
