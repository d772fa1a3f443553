#pragma once

namespace sw {
class Engine;
}

namespace stepwise {

// The progress rule of a completed level: with b the active build index, store b + 1 under
// "levelsUnlocked" unless a higher level is already open. Progress never goes back.
void recordLevelCompleted(sw::Engine& engine);

// The campaign: the build-list scenes from the first level on whose names begin "Level ".
int firstLevelIndex();
int campaignEnd(sw::Engine& engine);  // one past the last level's build index

// A level is finished when the stored progress has passed it or it has earned a star (the
// last level's exit stores no progress).
bool levelFinished(sw::Engine& engine, int buildIndex);
// The first level not yet finished; −1 when every level is.
int firstUnfinishedLevel(sw::Engine& engine);

}  // namespace stepwise
