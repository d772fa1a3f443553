#pragma once
#include <filesystem>
#include <memory>

#include "audio/audio_backend.h"

namespace sw {

class Log;

// Opens the sound device through SDL_mixer. Without a sound card SDL does not fall back by
// itself, so this retries with SDL's "dummy" driver, and if that fails too it returns the
// silent backend. Clips are loaded from soundDir (<name>.wav or .ogg) on first use and kept;
// a long one (the music) is streamed from its file while it plays, one at a time.
// One SDL_mixer backend per process: its channels are the mixer's own. SDL_mixer itself is
// loaded by the first call, not by the loader at start.
// `openingLog` takes the lines of the opening itself, when it runs on another thread than
// the one whose `log` the backend writes to later.
std::unique_ptr<AudioBackend> openSdlMixerBackend(const std::filesystem::path& soundDir, Log& log, Log& openingLog);
inline std::unique_ptr<AudioBackend> openSdlMixerBackend(const std::filesystem::path& soundDir, Log& log) {
    return openSdlMixerBackend(soundDir, log, log);
}

}  // namespace sw
