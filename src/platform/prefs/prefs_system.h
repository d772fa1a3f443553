#pragma once
#include "prefs/prefs_store.h"
#include "scene/system.h"

namespace sw {

// Persists the store at the end of every frame in which it changed, so progress survives a
// kill right after it was made.
class PrefsSystem : public System {
public:
    explicit PrefsSystem(PrefsStore& store) : store_(store) {}
    void endOfFrame() override {
        if (store_.dirty()) store_.flush();
    }

private:
    PrefsStore& store_;
};

}  // namespace sw
