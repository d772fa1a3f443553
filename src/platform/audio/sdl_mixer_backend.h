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
// One SDL_mixer backend per process: its channels are the mixer's own.
std::unique_ptr<AudioBackend> openSdlMixerBackend(const std::filesystem::path& soundDir, Log& log);

}  // namespace sw
