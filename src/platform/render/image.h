#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "scene/math.h"

namespace sw {

// A captured frame: RGBA bytes, rows from the top as PNG files keep them.
struct Image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;

    // The pixel at x, y in pixels from the bottom-left, as the draw list counts them.
    Color at(int x, int y) const;
};

bool savePng(const Image& image, const std::filesystem::path& file, std::string& error);
bool loadPng(const std::filesystem::path& file, Image& out, std::string& error);

}  // namespace sw
