#include "level/hint_ghost.h"

#include <map>

#include "game/walker.h"
#include "scene/engine.h"
#include "scene/scene_manager.h"

namespace stepwise {

namespace {
// Gos per level name, for the run of the game.
std::map<std::string, int>& gosByLevel() {
    static std::map<std::string, int> gos;
    return gos;
}
}  // namespace

void HintGhost::forgetRuns() { gosByLevel().clear(); }

bool HintGhost::walkerGoing() const {
    sw::SceneObject* w = walker.get();
    auto* p = w ? w->getComponent<Walker>() : nullptr;
    return p && p->setGo;
}

void HintGhost::update() {
    const bool going = walkerGoing();
    if (going && !wasGoing_) ++gosByLevel()[engine().scenes().activeName()];
    wasGoing_ = going;
}

int HintGhost::failedRuns() const {
    auto& gos = gosByLevel();
    auto it = gos.find(engine().scenes().activeName());
    const int started = it == gos.end() ? 0 : it->second;
    // A run still under way has not failed yet; one that reached the exit ended the level.
    return started - (walkerGoing() ? 1 : 0);
}

void HintGhost::HintButton() {
    if (ghost && failedRuns() >= kFailuresBeforeGhost) ghost->setActive(true);
}

void HintGhost::ContinueButton() {
    if (ghost) ghost->setActive(false);
}

}  // namespace stepwise
