#pragma once
#include <filesystem>
#include <string>
#include <unordered_map>

#include "scene/math.h"

namespace sw {

// The own pixel size of each SVG picture, read from its <svg> tag as SDL_image reads it
// (width and height, else the viewBox; units at 96 dpi) without rasterising it, so that a
// headless run sizes sprites exactly as a drawing one does. {0, 0} for a missing file.
class ArtSizes {
public:
    explicit ArtSizes(std::filesystem::path artDir) : dir_(std::move(artDir)) {}
    Vec2 pixelSize(const std::string& file);
    const std::filesystem::path& dir() const { return dir_; }

    // The size an <svg ...> opening tag declares; {0, 0} if it declares none.
    static Vec2 parseSvgSize(const std::string& text);

private:
    std::filesystem::path dir_;
    std::unordered_map<std::string, Vec2> sizes_;
};

}  // namespace sw
