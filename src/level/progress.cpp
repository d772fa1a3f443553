/*
 * Reads and writes progress through the preferences store of the engine passed in.
 */
#include "level/progress.h"

#include "prefs/prefs_store.h"
#include "scene/engine.h"
#include "settings/pref_keys.h"

namespace stepwise {

void recordLevelCompleted(sw::Engine& engine) {
    auto* store = engine.service<sw::PrefsStore>();
    const int b = engine.scenes().activeBuildIndex();
    // With 5 stored, finishing build index 3 writes nothing; finishing 5 stores 6.
    if (b >= store->getInt(prefs::kLevelsUnlocked, prefs::kLevelsUnlockedForWriters))
        store->setInt(prefs::kLevelsUnlocked, b + 1);
}

}  // namespace stepwise
