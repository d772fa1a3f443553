/*
 * Converts a course to JSON text and back, and holds the rules for what an element may be: kind,
 * place, angle, path and pair. courseFromText checks the document from the top down into a local
 * Course, and a helper that meets a fault throws Refused, which is caught at the end and becomes
 * the error text. courseToText applies the same run limits before writing, so that it does not
 * produce a solution its own reader would turn down. The placing, snapping and shape functions
 * hold no state, and the shape check also serves share codes, so both ways in obey one set of
 * rules.
 */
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
// Version 1 files have no angles, paths, pairs or name; they read as they always did.
constexpr int kFileVersion = 2;
constexpr int kMaxSolutionSteps = 100000;
// A run's pointer positions are world units on the screen: anything this far out was never
// pressed, and every value within it is a float that writes and reads back as itself.
constexpr double kMaxRunCoordinate = 1e6;
// 2^30 still fits an int, so whole() can narrow a frame number that passed this limit without
// losing anything.
constexpr long long kMaxFrames = 1 << 30;

// The file's faults, thrown inside the reader only and turned into its error.
struct Refused {
    // The full message for the player, already prefixed with the place in the file. The type does
    // not derive from std::exception, which is why courseFromText has a catch clause for it alone.
    std::string why;
};

// The kind is tested for plain letters and digits before `known` sees it, so a lookup behind that
// callback never gets a path or a separator. On failure `error` holds the place and the reason; on
// success it is left alone.
bool checkElement(const PlacedElement& e, const KnownKind& known, const std::string& where, std::string& error) {
    if (!plainKind(e.kind) || !known(e.kind)) return error = where + "no element '" + e.kind + "' in this game", false;
    if (!insideArea(e.x, e.y)) return error = where + "the position lies outside the course", false;
    // checkElementShape writes its reason into the same string, and the prefix is then put in
    // front of it, giving for example "elements[3]: this element has no path".
    if (!checkElementShape(e, error)) return error = where + error, false;
    return true;
}

// Refuses a key outside the list, so a misspelt "angel" is reported instead of silently leaving
// the angle at 0. Callers make sure that j is an object first.
void onlyKeys(const json& j, std::initializer_list<const char*> keys, const std::string& where) {
    for (const auto& [key, _] : j.items())
        if (std::none_of(keys.begin(), keys.end(), [&key = key](const char* k) { return key == k; }))
            throw Refused{where + "unknown key '" + key + "'"};
}

float number(const json& j, const char* field, const std::string& where, double limit) {
    const auto found = j.find(field);
    if (found == j.end() || !found->is_number()) throw Refused{where + "'" + field + "' must be a number"};
    // The bound is checked on the parsed number before it is narrowed to float, so the cast below
    // cannot overflow.
    const auto d = sw::boundedNumber(*found, limit);
    if (!d) throw Refused{where + "'" + field + "' must be a number " + sw::rangeText(-limit, limit)};
    return static_cast<float>(*d);
}

// Both ends of the range must fit an int, because the result is narrowed to one. The callers here
// pass at most 2^30.
int whole(const json& j, const char* field, const std::string& where, long long min, long long max) {
    const auto found = j.find(field);
    if (found == j.end() || !found->is_number()) throw Refused{where + "'" + field + "' must be a whole number"};
    const auto v = sw::wholeNumber(*found, min, max);
    if (!v) throw Refused{where + "'" + field + "' must be a whole number " + sw::rangeText(min, max)};
    return static_cast<int>(*v);
}

// A missing field gives `otherwise`, but a field of another type is refused: "snap": 1 is an
// error, not true.
bool flag(const json& j, const char* field, bool otherwise, const std::string& where) {
    const auto found = j.find(field);
    if (found == j.end()) return otherwise;
    if (!found->is_boolean()) throw Refused{where + "'" + field + "' must be true or false"};
    return found->get<bool>();
}

// Mirrors the limits readSolution puts on a step. Change one with the other, or a course could be
// saved that its own reader then refuses as a whole. NaN and infinity are tested because JSON has
// no way to write them.
bool readableStep(const RunStep& s) {
    return s.frame >= 0 && s.frame <= kMaxFrames && std::isfinite(s.x) && std::isfinite(s.y) &&
           std::fabs(s.x) <= kMaxRunCoordinate && std::fabs(s.y) <= kMaxRunCoordinate;
}

void readShape(const json& e, const std::string& where, PlacedElement& p) {
    // This wide range just keeps the value within an int. The real rule, a multiple of 15 below
    // 360, is applied afterwards by checkElementShape, so 370 passes here and is refused there.
    if (e.contains("angle")) p.angle = whole(e, "angle", where, -100000, 100000);
    if (e.contains("pair")) p.pair = whole(e, "pair", where, -100000, 100000);
    const auto path = e.find("path");
    if (path == e.end()) return;
    // Four is the largest count in pathRule. The exact count for the kind is checked later, once
    // the whole element has been read.
    if (!path->is_array() || path->size() > 4) throw Refused{where + "'path' must be a list of points"};
    for (const json& point : *path) {
        if (!point.is_array() || point.size() != 2 || !point[0].is_number() || !point[1].is_number())
            throw Refused{where + "'path' must hold points as [x, y]"};
        const auto x = sw::boundedNumber(point[0], kMaxRunCoordinate), y = sw::boundedNumber(point[1], kMaxRunCoordinate);
        if (!x || !y) throw Refused{where + "'path' must hold finite numbers"};
        p.path.push_back({static_cast<float>(*x), static_cast<float>(*y)});
    }
}

// A null pointer stands for a missing "solution" and is refused like a wrong one. The length of
// the list is checked before the first step is read, so an oversized run costs no copying.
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

// A kind not named here gets {0, 0}, which means it may carry no path at all.
PathRule pathRule(const std::string& kind) {
    if (kind == "MovingPlatform") return {2, 4};
    if (kind == "Boulder") return {1, 1};
    return {};
}

bool isPortal(const std::string& kind) { return kind == "PortalIn" || kind == "PortalOut"; }

int snapAngle(float degrees) {
    if (!std::isfinite(degrees)) return 0;
    // fmod first brings the angle within one turn, so lround works on a small number. For -10 the
    // quotient is -0.67, which rounds to -1 step or -15 degrees, and the last line makes that 345.
    // For 355 it rounds to 24 steps or 360, and the remainder makes that 0.
    const long steps = std::lround(std::fmod(degrees, 360.0f) / area::kTurnStep);
    const int a = static_cast<int>(steps * area::kTurnStep) % 360;
    return a < 0 ? a + 360 : a;
}

// The length is counted in bytes. Neither '_' nor ':' is allowed, and the share code relies on
// that: it writes spaces as '_' and ends the name with ':'. At least one letter or digit is
// needed, so "..." is refused while "A-1!" passes.
bool goodCourseName(const std::string& name) {
    if (name.empty() || name.size() > area::kMaxNameLength) return false;
    bool letters = false;
    for (char c : name) {
        // std::isalnum is undefined for a negative char, which a byte above 127 can be, hence the
        // cast.
        const unsigned char u = static_cast<unsigned char>(c);
        if (std::isalnum(u)) letters = true;
        else if (c != ' ' && c != '-' && c != '!' && c != '?' && c != '.' && c != '\'') return false;
    }
    return letters && name.front() != ' ' && name.back() != ' ';
}

bool checkElementShape(const PlacedElement& e, std::string& error) {
    if (e.angle < 0 || e.angle >= 360 || e.angle % area::kTurnStep != 0)
        return error = "the angle must be a multiple of 15 from 0 to 345", false;
    const PathRule rule = pathRule(e.kind);
    if (e.path.size() < rule.fewest || e.path.size() > rule.most)
        return error = rule.most == 0 ? "this element has no path"
                                      : "the path must have " + std::to_string(rule.fewest) +
                                            (rule.fewest == rule.most ? "" : " to " + std::to_string(rule.most)) +
                                            " points",
               false;
    for (const CoursePoint& p : e.path)
        if (!insideArea(p.x, p.y)) return error = "a point of the path lies outside the course", false;
    // Pair 0 is also the value of an element that is no portal, so it passes for every kind; 1 and
    // 2 need a portal.
    if (e.pair < 0 || e.pair >= area::kPortalPairs || (e.pair != 0 && !isPortal(e.kind)))
        return error = "the pair must be 0, 1 or 2, and only portals have one", false;
    return true;
}

PlacedElement newElement(const std::string& kind, float x, float y) {
    // The place is clamped first and the path is built from the clamped values. A platform asked
    // for at x = 9 stands at 7, with its flags at 4.5 and 7.
    PlacedElement e{kind, clampX(x), clampY(y)};
    // The flags stand either side, clear of the platform so each can be grabbed.
    if (kind == "MovingPlatform") e.path = {{clampX(e.x - 2.5f), e.y}, {clampX(e.x + 2.5f), e.y}};
    if (kind == "Boulder") e.path = {{clampX(e.x - 1.5f), area::kMinY}};
    return e;
}

// One shift is used for the whole group, so the copies keep their arrangement, and path points
// must fit as well as pivots. With times = 1 an element at x = 6.5 would reach 7.5, past the edge
// at 7, so the copies go left to 5.5 if everything fits there.
std::vector<PlacedElement> shiftedCopies(const std::vector<PlacedElement>& elements, int times) {
    // Right if all of them fit there, else left, else up, else down.
    const float step = static_cast<float>(times);
    const CoursePoint ways[] = {{step, 0}, {-step, 0}, {0, step}, {0, -step}};
    for (const CoursePoint& by : ways) {
        bool fits = true;
        for (const PlacedElement& e : elements) {
            fits = fits && insideArea(e.x + by.x, e.y + by.y);
            for (const CoursePoint& p : e.path) fits = fits && insideArea(p.x + by.x, p.y + by.y);
        }
        if (!fits) continue;
        std::vector<PlacedElement> out = elements;
        for (PlacedElement& e : out) {
            e.x += by.x, e.y += by.y;
            for (CoursePoint& p : e.path) p.x += by.x, p.y += by.y;
        }
        return out;
    }
    return elements;  // the course is too small to move them: they land on the originals
}

// Letters and digits alone also keep out ',', ';' and ':', which separate the fields of a share
// code, so a kind can be written there without escaping.
bool plainKind(const std::string& kind) {
    if (kind.empty() || kind.size() > 32) return false;
    return std::all_of(kind.begin(), kind.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

// A NaN fails these comparisons, so it counts as outside without a test of its own.
bool insideArea(float x, float y) {
    return x >= area::kMinX && x <= area::kMaxX && y >= area::kMinY && y <= area::kMaxY;
}
// std::clamp would hand a NaN straight back, so a value that is not finite becomes 0, the middle
// of the width, and not an edge.
float clampX(float x) { return std::isfinite(x) ? std::clamp(x, area::kMinX, area::kMaxX) : 0.0f; }
float clampY(float y) { return std::isfinite(y) ? std::clamp(y, area::kMinY, area::kMaxY) : 0.0f; }
// Halves round away from zero: 0.25 becomes 0.5 and -0.25 becomes -0.5. The result may lie outside
// the course, so callers clamp after snapping.
float snapToGrid(float v) { return std::round(v / area::kGrid) * area::kGrid; }

std::string courseToText(const Course& c) {
    json elements = json::array();
    for (const PlacedElement& e : c.elements) {
        json j = {{"kind", e.kind}, {"x", e.x}, {"y", e.y}};
        // Angle, path and pair are left out when they have their default value, and readShape
        // leaves the default in place when the key is missing, so the round trip is exact.
        if (e.angle) j["angle"] = e.angle;
        if (!e.path.empty()) {
            json path = json::array();
            for (const CoursePoint& p : e.path) path.push_back({p.x, p.y});
            j["path"] = path;
        }
        if (e.pair) j["pair"] = e.pair;
        elements.push_back(j);
    }
    // A run that could not be read back is not written: the course is kept, to be cleared again.
    const bool cleared = c.cleared && c.solution.frames >= 0 && c.solution.frames <= kMaxFrames &&
                         c.solution.input.size() <= kMaxSolutionSteps &&
                         std::all_of(c.solution.input.begin(), c.solution.input.end(), readableStep);
    json doc = {{"version", kFileVersion}, {"name", c.name}, {"snap", c.snap}, {"cleared", cleared},
                {"elements", elements}};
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
        onlyKeys(doc, {"version", "name", "snap", "cleared", "elements", "solution"}, "");
        const auto version = doc.find("version");
        if (version == doc.end() || !version->is_number_integer()) throw Refused{"'version' must be a whole number"};
        // The version is settled before the other fields are read, so a file with a newer number
        // is reported as such and not by whatever field happens to differ.
        if (!sw::wholeNumber(*version, 1, kFileVersion))
            throw Refused{"version " + version->dump() + " is not one this game reads"};
        Course c;
        if (const auto name = doc.find("name"); name != doc.end()) {
            if (!name->is_string() || !goodCourseName(name->get<std::string>()))
                throw Refused{"'name' must be a course name of letters, digits and spaces"};
            c.name = name->get<std::string>();
        }
        c.snap = flag(doc, "snap", true, "");
        const auto elements = doc.find("elements");
        if (elements == doc.end() || !elements->is_array()) throw Refused{"'elements' must be a list"};
        if (elements->size() > area::kMaxElements) throw Refused{"too many elements"};
        int i = 0;
        for (const json& e : *elements) {
            const std::string where = "elements[" + std::to_string(i++) + "]: ";
            if (!e.is_object() || !e.contains("kind") || !e["kind"].is_string())
                throw Refused{where + "'kind' must be a text"};
            onlyKeys(e, {"kind", "x", "y", "angle", "path", "pair"}, where);
            // Inside the course area, checked below, is far inside the numbers' range.
            PlacedElement p{e["kind"].get<std::string>(), number(e, "x", where, kMaxRunCoordinate),
                            number(e, "y", where, kMaxRunCoordinate)};
            readShape(e, where, p);
            std::string problem;
            if (!checkElement(p, known, where, problem)) throw Refused{problem};
            c.elements.push_back(std::move(p));
        }
        c.cleared = flag(doc, "cleared", false, "");
        if (c.cleared) {
            const auto s = doc.find("solution");
            c.solution = readSolution(s == doc.end() ? nullptr : &*s);
        }
        // The caller's course is touched here and nowhere earlier, so after a refusal `out` still
        // holds what it held before.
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

}  // namespace stepwise
