/*
 * Hands out controllers by name, loading one on its first request and answering later requests
 * from the map.
 */
#include "data/anim_controller_cache.h"

#include "files/asset_files.h"

namespace sw {

const AnimControllerCache::Entry& AnimControllerCache::get(const std::string& name) {
    // Held through the load as well, so a second caller for the same name waits and then finds the
    // entry.
    std::lock_guard lock(mutex_);
    auto it = entries_.find(name);
    if (it != entries_.end()) return it->second;
    Entry entry;
    auto controller = std::make_shared<AnimController>();
    ++reads_;
    if (loadController(assets_, name, *controller, entry.errors)) entry.controller = std::move(controller);
    // std::map keeps its entries in place, so the reference outlives later additions.
    return entries_.emplace(name, std::move(entry)).first->second;
}

std::size_t AnimControllerCache::size() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

int AnimControllerCache::reads() const {
    std::lock_guard lock(mutex_);
    return reads_;
}

}  // namespace sw
