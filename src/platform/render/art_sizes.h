#pragma once
#include <deque>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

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

    // A number for each picture named, kept for the run: what holds a picture keeps its
    // number and reaches the picture's size, or its texture, without looking the name up.
    int numberOf(const std::string& file);
    Vec2 pixelSize(int number) const { return numbered_[number].second; }
    const std::string& fileOf(int number) const { return numbered_[number].first; }

    // The size an <svg ...> opening tag declares; {0, 0} if it declares none.
    static Vec2 parseSvgSize(const std::string& text);
    // The SVG text of one rectangle of the picture stretched to width × height pixels (x, y,
    // w, h in those pixels from the top-left): the <svg> tag is written anew with that part as
    // its viewBox, w × h pixels large and filled, so a rasteriser makes that part alone and
    // its pixels match the whole picture's. Empty if the text has no <svg> tag with a size.
    static std::string svgRegion(const std::string& text, int width, int height, int x, int y, int w, int h);

private:
    std::filesystem::path dir_;
    std::unordered_map<std::string, Vec2> sizes_;
    std::unordered_map<std::string, int> numbers_;
    std::deque<std::pair<std::string, Vec2>> numbered_;  // a deque: draw commands refer to its names
};

}  // namespace sw
