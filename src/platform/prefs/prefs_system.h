#pragma once
#include "prefs/prefs_store.h"
#include "prefs/user_files.h"
#include "scene/system.h"
#include "scene/time.h"

namespace sw {

// Saves the store at the end of every frame in which it changed, so progress survives a kill
// soon after it was made; the disk work runs in the background so the frame never waits for it.
// The game's own files beside it are tried again here while one is not on the disk.
class PrefsSystem : public System {
public:
    PrefsSystem(PrefsStore& store, const Time& time, UserFiles* files = nullptr)
        : store_(store), time_(time), files_(files) {}
    void endOfFrame() override {
        store_.flushWhenDue(time_.realtime);
        if (files_) files_->retryWhenDue(time_.realtime);
    }

private:
    PrefsStore& store_;
    const Time& time_;
    UserFiles* files_;
};

}  // namespace sw
