#pragma once
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "data/anim_controller.h"

namespace sw {

class AssetFiles;

// Controllers of one assets folder, each read and checked once and then shared by every
// Animator that names it. A broken file is remembered with its problems, so each scene that
// names it still reports them, word for word, without reading it again.
class AnimControllerCache {
public:
    struct Entry {
        std::shared_ptr<const AnimController> controller;  // null if the file is broken
        std::vector<std::string> errors;
    };

    explicit AnimControllerCache(const AssetFiles& assets) : assets_(assets) {}

    // The controller anim/<name>.json of the assets; the name must already be checked.
    const Entry& get(const std::string& name);
    std::size_t size() const;
    // How many times a file was read: once per name.
    int reads() const;

private:
    const AssetFiles& assets_;
    mutable std::mutex mutex_;  // scenes may be read off the main thread
    std::map<std::string, Entry> entries_;
    int reads_ = 0;
};

}  // namespace sw
