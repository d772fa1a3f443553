#include "editor/course.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <nlohmann/json.hpp>

#include "data/json_limits.h"

namespace stepwise {

using json = nlohmann::json;
namespace area = course_area;

namespace {
constexpr int kFileVersion = 1;
constexpr int kMaxSolutionSteps = 100000;
// A run's pointer positions are world units on the screen: anything this far out was never
// pressed, and every value within it is a float that writes and reads back as itself.
constexpr double kMaxRunCoordinate = 1e6;
constexpr long long kMaxFrames = 1 << 30;

// The file's faults, thrown inside the reader only and turned into its error.
struct Refused {
    std::string why;
};

bool checkElement(const PlacedElement& e, const KnownKind& known, const std::string& where, std::string& error) {
    if (!plainKind(e.kind) || !known(e.kind)) return error = where + "no element '" + e.kind + "' in this game", false;
    if (!insideArea(e.x, e.y)) return error = where + "the position lies outside the course", false;
    return true;
}

void onlyKeys(const json& j, std::initializer_list<const char*> keys, const std::string& where) {
    for (const auto& [key, _] : j.items())
        if (std::none_of(keys.begin(), keys.end(), [&](const char* k) { return key == k; }))
            throw Refused{where + "unknown key '" + key + "'"};
}

float number(const json& j, const char* field, const std::string& where, double limit) {
    const auto found = j.find(field);
    if (found == j.end() || !found->is_number()) throw Refused{where + "'" + field + "' must be a number"};
    const auto d = sw::boundedNumber(*found, limit);
    if (!d) throw Refused{where + "'" + field + "' must be a number " + sw::rangeText(-limit, limit)};
    return static_cast<float>(*d);
}

int whole(const json& j, const char* field, const std::string& where, long long min, long long max) {
    const auto found = j.find(field);
    if (found == j.end() || !found->is_number()) throw Refused{where + "'" + field + "' must be a whole number"};
    const auto v = sw::wholeNumber(*found, min, max);
    if (!v) throw Refused{where + "'" + field + "' must be a whole number " + sw::rangeText(min, max)};
    return static_cast<int>(*v);
}

bool flag(const json& j, const char* field, bool otherwise, const std::string& where) {
    const auto found = j.find(field);
    if (found == j.end()) return otherwise;
    if (!found->is_boolean()) throw Refused{where + "'" + field + "' must be true or false"};
    return found->get<bool>();
}

bool readableStep(const RunStep& s) {
    return s.frame >= 0 && s.frame <= kMaxFrames && std::isfinite(s.x) && std::isfinite(s.y) &&
           std::fabs(s.x) <= kMaxRunCoordinate && std::fabs(s.y) <= kMaxRunCoordinate;
}

Solution readSolution(const json* s) {
    // A cleared course without its run would publish unproven: the file is wrong.
    if (!s || !s->is_object() || !s->contains("input") || !(*s)["input"].is_array())
        throw Refused{"'solution' must hold 'frames' and an 'input' list"};
    onlyKeys(*s, {"frames", "input"}, "solution: ");
    const json& input = (*s)["input"];
    if (input.size() > kMaxSolutionSteps)
        throw Refused{"solution: the run has more than " + std::to_string(kMaxSolutionSteps) + " steps"};
    Solution out;
    out.frames = whole(*s, "frames", "solution: ", 0, kMaxFrames);
    int k = 0;
    for (const json& step : input) {
        const std::string where = "solution.input[" + std::to_string(k++) + "]: ";
        if (!step.is_object()) throw Refused{where + "a step must be an object"};
        onlyKeys(step, {"frame", "x", "y", "down", "up"}, where);
        RunStep r;
        r.frame = whole(step, "frame", where, 0, kMaxFrames);
        r.x = number(step, "x", where, kMaxRunCoordinate);
        r.y = number(step, "y", where, kMaxRunCoordinate);
        r.down = flag(step, "down", false, where);
        r.up = flag(step, "up", false, where);
        out.input.push_back(r);
    }
    return out;
}
}  // namespace

bool plainKind(const std::string& kind) {
    if (kind.empty() || kind.size() > 32) return false;
    return std::all_of(kind.begin(), kind.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

bool insideArea(float x, float y) {
    return x >= area::kMinX && x <= area::kMaxX && y >= area::kMinY && y <= area::kMaxY;
}
float clampX(float x) { return std::isfinite(x) ? std::clamp(x, area::kMinX, area::kMaxX) : 0.0f; }
float clampY(float y) { return std::isfinite(y) ? std::clamp(y, area::kMinY, area::kMaxY) : 0.0f; }
float snapToGrid(float v) { return std::round(v / area::kGrid) * area::kGrid; }

std::string courseToText(const Course& c) {
    json elements = json::array();
    for (const PlacedElement& e : c.elements) elements.push_back({{"kind", e.kind}, {"x", e.x}, {"y", e.y}});
    // A run that could not be read back is not written: the course is kept, to be cleared again.
    const bool cleared = c.cleared && c.solution.frames >= 0 && c.solution.frames <= kMaxFrames &&
                         c.solution.input.size() <= kMaxSolutionSteps &&
                         std::all_of(c.solution.input.begin(), c.solution.input.end(), readableStep);
    json doc = {{"version", kFileVersion}, {"snap", c.snap}, {"cleared", cleared}, {"elements", elements}};
    if (cleared) {
        json input = json::array();
        for (const RunStep& s : c.solution.input)
            input.push_back({{"frame", s.frame}, {"x", s.x}, {"y", s.y}, {"down", s.down}, {"up", s.up}});
        doc["solution"] = {{"frames", c.solution.frames}, {"input", input}};
    }
    // Kinds are plain names; should one not be, the file still reads as JSON.
    return doc.dump(1, ' ', false, json::error_handler_t::replace) + "\n";
}

bool courseFromText(const std::string& text, const KnownKind& known, Course& out, std::string& error) {
    json doc;
    // The reader every data file goes through: its depth and size limits keep a hand-made
    // file from exhausting the stack, and a number beyond a double's range is a refusal.
    if (!sw::parseJsonText(text, doc, error)) return false;
    try {
        if (!doc.is_object()) throw Refused{"the course must be a JSON object"};
        onlyKeys(doc, {"version", "snap", "cleared", "elements", "solution"}, "");
        const auto version = doc.find("version");
        if (version == doc.end() || !version->is_number_integer()) throw Refused{"'version' must be a whole number"};
        if (sw::wholeNumber(*version, kFileVersion, kFileVersion) != kFileVersion)
            throw Refused{"version " + version->dump() + " is not one this game reads"};
        Course c;
        c.snap = flag(doc, "snap", true, "");
        const auto elements = doc.find("elements");
        if (elements == doc.end() || !elements->is_array()) throw Refused{"'elements' must be a list"};
        if (elements->size() > area::kMaxElements) throw Refused{"too many elements"};
        int i = 0;
        for (const json& e : *elements) {
            const std::string where = "elements[" + std::to_string(i++) + "]: ";
            if (!e.is_object() || !e.contains("kind") || !e["kind"].is_string())
                throw Refused{where + "'kind' must be a text"};
            onlyKeys(e, {"kind", "x", "y"}, where);
            // Inside the course area, checked below, is far inside the numbers' range.
            PlacedElement p{e["kind"].get<std::string>(), number(e, "x", where, kMaxRunCoordinate),
                            number(e, "y", where, kMaxRunCoordinate)};
            std::string problem;
            if (!checkElement(p, known, where, problem)) throw Refused{problem};
            c.elements.push_back(std::move(p));
        }
        c.cleared = flag(doc, "cleared", false, "");
        if (c.cleared) {
            const auto s = doc.find("solution");
            c.solution = readSolution(s == doc.end() ? nullptr : &*s);
        }
        out = std::move(c);
        return true;
    } catch (const Refused& r) {
        error = r.why;
    } catch (const std::exception& e) {
        // No fault of the file should reach here; if one does, it is still a refusal, not an end.
        error = e.what();
    }
    return false;
}

// Share code: "SW1:" then the elements as "Kind,x,y" with x and y in hundredths of a unit,
// joined by ';', then ':' and eight hex digits of the FNV-1a sum of everything before.
namespace {
constexpr const char* kCodePrefix = "SW";
constexpr int kCodeVersion = 1;

std::uint32_t checksum(const std::string& s) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : s) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

std::string hex8(std::uint32_t v) {
    static const char* digits = "0123456789abcdef";
    std::string out(8, '0');
    for (int i = 7; i >= 0; --i, v >>= 4) out[i] = digits[v & 15];
    return out;
}

bool parseInt(const std::string& s, long& out) {
    if (s.empty() || s.size() > 7) return false;
    std::size_t i = s[0] == '-' ? 1 : 0;
    if (i == s.size()) return false;
    long v = 0;
    for (; i < s.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
        v = v * 10 + (s[i] - '0');
    }
    out = s[0] == '-' ? -v : v;
    return true;
}

std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= s.size(); ++i)
        if (i == s.size() || s[i] == sep) {
            parts.push_back(s.substr(start, i - start));
            start = i + 1;
        }
    return parts;
}
}  // namespace

std::string encodeShareCode(const Course& course) {
    std::string body = std::string(kCodePrefix) + std::to_string(kCodeVersion) + ":";
    for (std::size_t i = 0; i < course.elements.size(); ++i) {
        const PlacedElement& e = course.elements[i];
        if (i) body += ';';
        body += e.kind + "," + std::to_string(std::lround(e.x * 100)) + "," + std::to_string(std::lround(e.y * 100));
    }
    body += ':';
    return body + hex8(checksum(body));
}

bool decodeShareCode(const std::string& raw, const KnownKind& known, Course& out, std::string& error) {
    // Pasted text often brings spaces and line breaks along.
    std::string code;
    for (char c : raw)
        if (!std::isspace(static_cast<unsigned char>(c))) code += c;
    if (code.empty()) return error = "there is no code to import", false;
    if (code.size() > 8192) return error = "this is too long to be a course code", false;
    if (code.rfind(kCodePrefix, 0) != 0) return error = "this is not a course code", false;
    const std::size_t first = code.find(':');
    const std::size_t last = code.rfind(':');
    if (first == std::string::npos || first == last) return error = "this is not a course code", false;
    long version = 0;
    if (!parseInt(code.substr(2, first - 2), version)) return error = "this is not a course code", false;
    if (version != kCodeVersion)
        return error =
                   "this code was made by another version of Stepwise (code version " + std::to_string(version) + ")",
               false;
    const std::string body = code.substr(0, last + 1);
    if (code.substr(last + 1) != hex8(checksum(body)))
        return error = "the code is damaged: a character is missing or wrong", false;
    Course c;
    const std::string list = code.substr(first + 1, last - first - 1);
    if (!list.empty()) {
        const auto items = split(list, ';');
        if (items.size() > area::kMaxElements) return error = "the code holds too many elements", false;
        for (const std::string& item : items) {
            const auto f = split(item, ',');
            long x = 0, y = 0;
            if (f.size() != 3 || !parseInt(f[1], x) || !parseInt(f[2], y))
                return error = "the code is damaged: an element cannot be read", false;
            PlacedElement e{f[0], x / 100.0f, y / 100.0f};
            if (!plainKind(e.kind) || !known(e.kind))
                return error = plainKind(e.kind) ? "the code names an element this game does not have: '" + e.kind + "'"
                                                 : "the code names an element this game does not have",
                       false;
            if (!insideArea(e.x, e.y)) return error = "the code places an element outside the course", false;
            c.elements.push_back(std::move(e));
        }
    }
    out = std::move(c);
    return true;
}

}  // namespace stepwise
