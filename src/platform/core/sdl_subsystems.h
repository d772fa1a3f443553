#pragma once
#include <cstdint>

namespace sw {

// SDL's subsystems started and stopped one thread at a time: the sound opens on a thread of
// its own while the main thread opens the window, and SDL keeps the counts of its subsystems
// (and the event queue they share) without a lock. Its hints are set under the same lock.
bool startSdlSubsystem(std::uint32_t flags);
void stopSdlSubsystem(std::uint32_t flags);
// `overrideEnvironment`: over what the environment says, too.
void setSdlHint(const char* name, const char* value, bool overrideEnvironment = false);

}  // namespace sw
