/*
 * Turns load requests into one scene change at a time chosen by the caller. Both forms of load
 * only check and store an index in pending_; performPendingLoad takes it out and passes it to
 * loadNow, which builds the new tree, unloads the old scene and adopts the new one.
 */
#include "scene/scene_manager.h"

#include "core/log.h"
#include "scene/engine.h"

namespace sw {

void SceneManager::load(const std::string& name) {
    const int index = indexOfName(name);
    if (index < 0) {
        engine_.log().error("Scene '" + name + "' couldn't be loaded because it is not in the build list");
        return;
    }
    // One request is kept: a later valid one replaces it, while a bad name leaves it standing.
    pending_ = index;
}

void SceneManager::load(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(build_.size())) {
        engine_.log().error("Cannot load scene: invalid build index " + std::to_string(buildIndex));
        return;
    }
    pending_ = buildIndex;
}

int SceneManager::indexOfFile(const std::string& file) const {
    for (std::size_t i = 0; i < build_.size(); ++i)
        if (build_[i].file == file) return static_cast<int>(i);
    return -1;
}

int SceneManager::indexOfName(const std::string& name) const {
    for (std::size_t i = 0; i < build_.size(); ++i)
        if (build_[i].name == name) return static_cast<int>(i);
    return -1;
}

bool SceneManager::loadNow(const std::string& file, int buildIndex) {
    ObjectTree tree;
    std::string name;
    if (!loader_ || !loader_(file, tree, name)) return false;  // the old scene stays
    engine_.notifyBeforeUnload();
    // Must come before adopt, or the new scene's unmarked roots would be destroyed as well.
    engine_.scene().unloadAll();
    // Name and index are set before adopt, so awake calls in the new scene already read them.
    activeName_ = name;
    activeIndex_ = buildIndex;
    engine_.scene().adopt(std::move(tree));
    engine_.notifyAfterLoad();
    return true;
}

void SceneManager::performPendingLoad() {
    if (!pending_) return;
    const int index = *pending_;
    // Cleared before loading, so a load requested by the new scene's awake calls is kept for the
    // next time.
    pending_.reset();
    if (!loadNow(build_[index].file, index))
        engine_.log().error("Scene '" + build_[index].name + "' could not be loaded; the current scene stays");
}

int SceneManager::firstLevelIndex() const {
    for (std::size_t i = 0; i < build_.size(); ++i)
        if (build_[i].level) return static_cast<int>(i);
    return -1;
}

int SceneManager::levelCount() const {
    int n = 0;
    for (const BuildEntry& b : build_) n += b.level ? 1 : 0;
    return n;
}

}  // namespace sw
