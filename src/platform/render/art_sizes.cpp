/*
 * Works out the pixel size an SVG picture declares in its opening tag and remembers it by file
 * name. pixelSize reads and parses a file on the first request and caches the result, {0, 0} after
 * a failed read included, so a later change on disk goes unnoticed. numberOf builds on it, keeping
 * name and size together in a vector whose index is the number it hands out.
 */
#include "render/art_sizes.h"

#include <cstdlib>
#include <sstream>

#include "files/asset_files.h"

namespace sw {

namespace {
constexpr float kDpi = 96;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The value of name="..." (or '...') inside one tag; empty if absent.
std::string attribute(const std::string& tag, const std::string& name) {
    for (std::size_t at = tag.find(name); at != std::string::npos; at = tag.find(name, at + 1)) {
        if (at == 0 || !isSpace(tag[at - 1])) continue;  // "width" inside "stroke-width"
        std::size_t i = at + name.size();
        while (i < tag.size() && isSpace(tag[i])) ++i;
        if (i >= tag.size() || tag[i] != '=') continue;
        ++i;
        while (i < tag.size() && isSpace(tag[i])) ++i;
        if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) continue;
        // The closing quote must be the same character as the opening one, so the other kind may
        // appear inside the value.
        const std::size_t end = tag.find(tag[i], i + 1);
        if (end == std::string::npos) return {};
        return tag.substr(i + 1, end - i - 1);
    }
    return {};
}

// A length in pixels; 0 for percentages or nonsense, which leave the size to the viewBox.
float length(const std::string& text) {
    if (text.empty()) return 0;
    char* end = nullptr;
    const float v = std::strtof(text.c_str(), &end);
    // If no number parses, end stays at the start of the text and the result is 0 whatever the
    // unit.
    const std::string unit(end);
    if (unit.empty() || unit == "px") return v;
    // 12pt gives 12 * 96 / 72 = 16 pixels.
    if (unit == "pt") return v * kDpi / 72;
    if (unit == "pc") return v * kDpi / 6;
    if (unit == "mm") return v * kDpi / 25.4f;
    if (unit == "cm") return v * kDpi / 2.54f;
    if (unit == "in") return v * kDpi;
    return 0;
}
}  // namespace

Vec2 ArtSizes::parseSvgSize(const std::string& text) {
    std::size_t start = text.find("<svg");
    while (start != std::string::npos && start + 4 < text.size() && !isSpace(text[start + 4]))
        start = text.find("<svg", start + 1);
    if (start == std::string::npos) return {};
    const std::size_t end = text.find('>', start);
    const std::string tag = text.substr(start, end == std::string::npos ? std::string::npos : end - start);

    Vec2 size{length(attribute(tag, "width")), length(attribute(tag, "height"))};
    if (size.x > 0 && size.y > 0) return size;
    // The viewBox's four numbers are separated by spaces or commas.
    std::string box = attribute(tag, "viewBox");
    for (char& c : box)
        if (c == ',') c = ' ';
    std::istringstream nums(box);
    float x = 0, y = 0, w = 0, h = 0;
    if (nums >> x >> y >> w >> h) {
        // Each missing side is filled separately: a width of 200 with the viewBox "0 0 50 80"
        // gives 200 by 80.
        if (size.x <= 0) size.x = w;
        if (size.y <= 0) size.y = h;
    }
    return size.x > 0 && size.y > 0 ? size : Vec2{};
}

int ArtSizes::numberOf(const std::string& file) {
    if (auto it = numbers_.find(file); it != numbers_.end()) return it->second;
    numbered_.emplace_back(file, pixelSize(file));
    // Entries are only ever appended, so an index handed out earlier stays valid.
    return numbers_[file] = static_cast<int>(numbered_.size()) - 1;
}

Vec2 ArtSizes::pixelSize(const std::string& file) {
    if (auto it = sizes_.find(file); it != sizes_.end()) return it->second;
    std::string text, error;
    return sizes_[file] = AssetFiles(dir_).read(file, text, error) ? parseSvgSize(text) : Vec2{};
}

}  // namespace sw
