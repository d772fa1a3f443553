#include "render/art_sizes.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <sstream>
#include <utility>
#include <vector>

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
    const std::string unit(end);
    if (unit.empty() || unit == "px") return v;
    if (unit == "pt") return v * kDpi / 72;
    if (unit == "pc") return v * kDpi / 6;
    if (unit == "mm") return v * kDpi / 25.4f;
    if (unit == "cm") return v * kDpi / 2.54f;
    if (unit == "in") return v * kDpi;
    return 0;
}

// Where the <svg ...> opening tag stands: from its '<' to before its '>'; npos if nowhere.
std::pair<std::size_t, std::size_t> svgTag(const std::string& text) {
    std::size_t start = text.find("<svg");
    while (start != std::string::npos && start + 4 < text.size() && !isSpace(text[start + 4]))
        start = text.find("<svg", start + 1);
    if (start == std::string::npos) return {std::string::npos, std::string::npos};
    return {start, text.find('>', start)};
}

// The four numbers of a viewBox, separated by spaces or commas; false if there are not four.
bool viewBox(const std::string& tag, float box[4]) {
    std::string text = attribute(tag, "viewBox");
    for (char& c : text)
        if (c == ',') c = ' ';
    std::istringstream nums(text);
    return static_cast<bool>(nums >> box[0] >> box[1] >> box[2] >> box[3]) && box[2] > 0 && box[3] > 0;
}

// A number as SVG reads it, whatever the locale.
std::string number(double v) {
    char buf[32];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 6);
    return ec == std::errc{} ? std::string(buf, end) : "0";
}

// The tag's attributes but those named, as name="value" pairs in their order.
std::string attributesBut(const std::string& tag, const std::vector<std::string>& names) {
    std::string out;
    std::size_t i = 4;  // past "<svg"
    while (i < tag.size()) {
        while (i < tag.size() && isSpace(tag[i])) ++i;
        const std::size_t nameStart = i;
        while (i < tag.size() && !isSpace(tag[i]) && tag[i] != '=' && tag[i] != '/') ++i;
        const std::string name = tag.substr(nameStart, i - nameStart);
        while (i < tag.size() && isSpace(tag[i])) ++i;
        if (name.empty() || i >= tag.size() || tag[i] != '=') {
            if (i == nameStart) ++i;  // a stray '/' or the like
            continue;
        }
        ++i;
        while (i < tag.size() && isSpace(tag[i])) ++i;
        if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) continue;
        const std::size_t end = tag.find(tag[i], i + 1);
        if (end == std::string::npos) break;
        if (std::find(names.begin(), names.end(), name) == names.end()) {
            out += ' ';
            out.append(tag, nameStart, end + 1 - nameStart);
        }
        i = end + 1;
    }
    return out;
}
}  // namespace

std::string ArtSizes::svgRegion(const std::string& text, int width, int height, int x, int y, int w, int h) {
    const auto [start, end] = svgTag(text);
    if (start == std::string::npos || end == std::string::npos || width <= 0 || height <= 0 || w <= 0 || h <= 0)
        return {};
    const std::string tag = text.substr(start, end - start);
    const Vec2 own = parseSvgSize(text);
    if (own.x <= 0 || own.y <= 0) return {};
    float box[4] = {0, 0, own.x, own.y};
    if (!viewBox(tag, box)) box[0] = box[1] = 0, box[2] = own.x, box[3] = own.y;
    // The part of the user space the picture's own rectangle shows: the viewBox, widened
    // (meet) or cut (slice) on one axis where its shape differs from the picture's, as aligned.
    double ex = box[0], ey = box[1], ew = box[2], eh = box[3];
    const std::string aspect = attribute(tag, "preserveAspectRatio");
    if (aspect.find("none") == std::string::npos) {
        const double sx = own.x / box[2], sy = own.y / box[3];
        const double s = aspect.find("slice") != std::string::npos ? std::max(sx, sy) : std::min(sx, sy);
        ew = own.x / s;
        eh = own.y / s;
        const auto align = [&](const char* min, const char* max) {
            return aspect.find(min) != std::string::npos ? 0.0 : aspect.find(max) != std::string::npos ? 1.0 : 0.5;
        };
        ex -= (ew - box[2]) * align("xMin", "xMax");
        ey -= (eh - box[3]) * align("YMin", "YMax");
    }
    std::string rewritten = text.substr(0, start) + "<svg" +
                            attributesBut(tag, {"width", "height", "viewBox", "preserveAspectRatio"});
    // A tag closed by "/>" keeps its '/' last.
    const bool closed = !tag.empty() && tag.back() == '/';
    rewritten += " width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) + "\" viewBox=\"" +
                 number(ex + x * ew / width) + " " + number(ey + y * eh / height) + " " + number(w * ew / width) + " " +
                 number(h * eh / height) + "\" preserveAspectRatio=\"none\"" + (closed ? "/" : "");
    return rewritten + text.substr(end);
}

Vec2 ArtSizes::parseSvgSize(const std::string& text) {
    const auto [start, end] = svgTag(text);
    if (start == std::string::npos) return {};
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
