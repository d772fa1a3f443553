// A page has no dlopen: the libraries the desktop opens while it runs are linked into the
// page, and "opening" one finds its functions in this table. A function the game starts to
// call through SharedLibrary must be added here (the page's first sound says which is missing).
#include <SDL_mixer.h>

#include <cstring>
#include <string>

#include "core/shared_library.h"

namespace sw {

namespace {
struct Symbol {
    const char* name;
    void* fn;
};
#define SW_FN(f) {#f, reinterpret_cast<void*>(&f)}
const Symbol kLinked[] = {
    SW_FN(Mix_OpenAudio),   SW_FN(Mix_CloseAudio),   SW_FN(Mix_AllocateChannels), SW_FN(Mix_LoadWAV_RW),
    SW_FN(Mix_LoadMUS_RW),  SW_FN(Mix_FreeChunk),    SW_FN(Mix_FreeMusic),        SW_FN(Mix_PlayChannelTimed),
    SW_FN(Mix_PlayMusic),   SW_FN(Mix_Volume),       SW_FN(Mix_VolumeMusic),      SW_FN(Mix_HaltChannel),
    SW_FN(Mix_HaltMusic),   SW_FN(Mix_Pause),        SW_FN(Mix_Resume),           SW_FN(Mix_PauseMusic),
    SW_FN(Mix_ResumeMusic), SW_FN(Mix_Playing),      SW_FN(Mix_PlayingMusic),
};
#undef SW_FN
const char* const kLinkedLibraries[] = {"libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so"};
}  // namespace

bool SharedLibrary::open(const std::vector<std::string>& names) {
    error_.clear();
    for (const std::string& name : names)
        for (const char* linked : kLinkedLibraries)
            if (name == linked) {
                handle_ = const_cast<Symbol*>(kLinked);
                name_ = name;
                return true;
            }
    error_ = (names.empty() ? std::string("a library") : names.front()) + " is not linked into the page";
    return false;
}

void* SharedLibrary::symbol(const char* name) {
    if (handle_)
        for (const Symbol& s : kLinked)
            if (std::strcmp(s.name, name) == 0) return s.fn;
    error_ = name_ + " has no " + name + " in the page";
    return nullptr;
}

}  // namespace sw
