#pragma once
#include <cstddef>

namespace sw::art {

// What the art may take of a phone's memory and its GPU. No texture is larger than
// kLargestTexture a side on any renderer: a picture whose one texture would be larger than
// kLargestWhole is made in tiles of kTile, each from its own part of the SVG.
constexpr int kLargestTexture = 2048;
constexpr int kLargestWhole = 1024;
constexpr int kTile = 512;
// Textures are let go beyond kTextureBudget, least recently drawn first; pixels made and not
// yet in a texture, and pictures waiting for the disk, have shares of their own besides. All
// three together stay well under 128 MB: the game's other memory and the driver's come on top.
constexpr std::size_t kTextureBudget = std::size_t{40} << 20;
constexpr std::size_t kMadeBudget = std::size_t{8} << 20;
constexpr std::size_t kDiskQueueBudget = std::size_t{8} << 20;
static_assert(kTextureBudget + kMadeBudget + kDiskQueueBudget < std::size_t{128} << 20);

}  // namespace sw::art
