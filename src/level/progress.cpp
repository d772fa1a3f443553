/*
 * Stores how far the levels are unlocked and works out which of them are finished. finished()
 * joins two sources, the stored progress and the star record; its callers read both beforehand, so
 * firstUnfinishedLevel scans the campaign with a single read of each.
 */
#include "level/progress.h"

#include <map>
#include <string>

#include "level/star_record.h"
#include "prefs/prefs_store.h"
#include "scene/engine.h"
#include "settings/pref_keys.h"

namespace stepwise {

void recordLevelCompleted(sw::Engine& engine) {
    auto* store = engine.service<sw::PrefsStore>();
    const int b = engine.scenes().activeBuildIndex();
    // With b = 4, a stored 4 becomes 5, while a stored 6 stays.
    if (b >= store->getInt(prefs::kLevelsUnlocked, prefs::kLevelsUnlockedForWriters))
        store->setInt(prefs::kLevelsUnlocked, b + 1);
}

int firstLevelIndex() { return prefs::kLevelsUnlockedForLevelSelect; }

int campaignEnd(sw::Engine& engine) {
    const auto& list = engine.scenes().buildList();
    int end = firstLevelIndex();
    // The run ends at the first scene name without the prefix, so levels listed after such a scene
    // are not counted.
    while (end < static_cast<int>(list.size()) && list[static_cast<std::size_t>(end)].name.rfind("Level ", 0) == 0)
        ++end;
    return end;
}

namespace {
bool finished(sw::Engine& engine, int buildIndex, int stored, const std::map<std::string, int>& stars) {
    if (buildIndex < stored) return true;
    const auto& list = engine.scenes().buildList();
    if (buildIndex < 0 || buildIndex >= static_cast<int>(list.size())) return false;
    auto it = stars.find(list[static_cast<std::size_t>(buildIndex)].name);
    return it != stars.end() && it->second > 0;
}

int storedProgress(sw::Engine& engine) {
    auto* store = engine.service<sw::PrefsStore>();
    // Without a store the 0 passes no level, leaving the stars to decide.
    return store ? store->getInt(prefs::kLevelsUnlocked, prefs::kLevelsUnlockedForWriters) : 0;
}
}  // namespace

bool levelFinished(sw::Engine& engine, int buildIndex) {
    return finished(engine, buildIndex, storedProgress(engine), StarRecord::read(engine));
}

int firstUnfinishedLevel(sw::Engine& engine) {
    const int stored = storedProgress(engine);
    const auto stars = StarRecord::read(engine);
    const int end = campaignEnd(engine);
    for (int b = firstLevelIndex(); b < end; ++b)
        if (!finished(engine, b, stored, stars)) return b;
    return -1;
}

}  // namespace stepwise
