#pragma once
#include "prefs/prefs_store.h"
#include "scene/system.h"
#include "scene/time.h"

namespace sw {

// Saves the store at the end of every frame in which it changed, so progress survives a kill
// soon after it was made; the disk work runs in the background so the frame never waits for it.
class PrefsSystem : public System {
public:
    PrefsSystem(PrefsStore& store, const Time& time) : store_(store), time_(time) {}
    void endOfFrame() override { store_.flushWhenDue(time_.realtime); }

private:
    PrefsStore& store_;
    const Time& time_;
};

}  // namespace sw
