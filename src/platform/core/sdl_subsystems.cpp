#include "core/sdl_subsystems.h"

#include <SDL.h>

#include <mutex>

namespace sw {

namespace {
// SDL is one per process, and so is its lock.
std::mutex& sdlLock() {
    static std::mutex lock;
    return lock;
}
}  // namespace

bool startSdlSubsystem(std::uint32_t flags) {
    std::lock_guard lock(sdlLock());
    return SDL_InitSubSystem(flags) == 0;
}

void stopSdlSubsystem(std::uint32_t flags) {
    std::lock_guard lock(sdlLock());
    SDL_QuitSubSystem(flags);
}

void setSdlHint(const char* name, const char* value, bool overrideEnvironment) {
    std::lock_guard lock(sdlLock());
    SDL_SetHintWithPriority(name, value, overrideEnvironment ? SDL_HINT_OVERRIDE : SDL_HINT_NORMAL);
}

}  // namespace sw
