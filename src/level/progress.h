#pragma once

namespace sw {
class Engine;
}

namespace stepwise {

// The progress rule of a completed level: with b the active build index, store b + 1 under
// "levelsUnlocked" unless a higher level is already open. Progress never goes back.
void recordLevelCompleted(sw::Engine& engine);

}  // namespace stepwise
