#pragma once
#include <cstdint>
#include <string>

namespace sw {

// Names of assets as scene fields hold them; the loader checks that each exists.
struct AudioClip {
    std::string name;  // file stem in assets/sound
    bool empty() const { return name.empty(); }
    friend bool operator==(const AudioClip&, const AudioClip&) = default;
};
struct Sprite {
    std::string file;  // file in assets/art
    bool empty() const { return file.empty(); }
    friend bool operator==(const Sprite&, const Sprite&) = default;
};
struct Prefab {
    std::string path;  // template path: "Effects/Jump" → assets/templates/Effects/Jump.json
    bool empty() const { return path.empty(); }
    friend bool operator==(const Prefab&, const Prefab&) = default;
};
struct LayerMask {
    std::uint32_t bits = 0;
    bool contains(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer) & 1u; }
    static LayerMask all() { return {0xffffffffu}; }
    friend bool operator==(LayerMask, LayerMask) = default;
};

}  // namespace sw
