#include "editor/course.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <nlohmann/json.hpp>

namespace stepwise {

using json = nlohmann::json;
namespace area = course_area;

namespace {
// Version 1 files have no angles, paths, pairs or name; they read as they always did.
constexpr int kFileVersion = 2;
constexpr int kMaxSolutionSteps = 100000;

bool checkElement(const PlacedElement& e, const KnownKind& known, const std::string& where, std::string& error) {
    if (!plainKind(e.kind) || !known(e.kind)) return error = where + "no element '" + e.kind + "' in this game", false;
    if (!insideArea(e.x, e.y)) return error = where + "the position lies outside the course", false;
    if (!checkElementShape(e, error)) return error = where + error, false;
    return true;
}

float number(const json& j, const char* field, const std::string& where) {
    if (!j.contains(field) || !j[field].is_number())
        throw std::runtime_error(where + "'" + field + "' must be a number");
    const double d = j[field].get<double>();
    if (!std::isfinite(d)) throw std::runtime_error(where + "'" + field + "' must be a finite number");
    return static_cast<float>(d);
}

int wholeField(const json& j, const char* field, const std::string& where) {
    if (!j[field].is_number_integer() || j[field].get<long long>() < -100000 || j[field].get<long long>() > 100000)
        throw std::runtime_error(where + "'" + field + "' must be a whole number");
    return j[field].get<int>();
}

void readShape(const json& e, const std::string& where, PlacedElement& p) {
    for (const auto& [key, _] : e.items())
        if (key != "kind" && key != "x" && key != "y" && key != "angle" && key != "path" && key != "pair")
            throw std::runtime_error(where + "unknown key '" + key + "'");
    if (e.contains("angle")) p.angle = wholeField(e, "angle", where);
    if (e.contains("pair")) p.pair = wholeField(e, "pair", where);
    if (!e.contains("path")) return;
    const json& path = e["path"];
    if (!path.is_array() || path.size() > 4) throw std::runtime_error(where + "'path' must be a list of points");
    for (const json& point : path) {
        if (!point.is_array() || point.size() != 2 || !point[0].is_number() || !point[1].is_number())
            throw std::runtime_error(where + "'path' must hold points as [x, y]");
        const double x = point[0].get<double>(), y = point[1].get<double>();
        if (!std::isfinite(x) || !std::isfinite(y))
            throw std::runtime_error(where + "'path' must hold finite numbers");
        p.path.push_back({static_cast<float>(x), static_cast<float>(y)});
    }
}
}  // namespace

PathRule pathRule(const std::string& kind) {
    if (kind == "MovingPlatform") return {2, 4};
    if (kind == "Boulder") return {1, 1};
    return {};
}

bool isPortal(const std::string& kind) { return kind == "PortalIn" || kind == "PortalOut"; }

int snapAngle(float degrees) {
    if (!std::isfinite(degrees)) return 0;
    const long steps = std::lround(std::fmod(degrees, 360.0f) / area::kTurnStep);
    const int a = static_cast<int>(steps * area::kTurnStep) % 360;
    return a < 0 ? a + 360 : a;
}

bool goodCourseName(const std::string& name) {
    if (name.empty() || name.size() > area::kMaxNameLength) return false;
    bool letters = false;
    for (char c : name) {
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
    if (e.pair < 0 || e.pair >= area::kPortalPairs || (e.pair != 0 && !isPortal(e.kind)))
        return error = "the pair must be 0, 1 or 2, and only portals have one", false;
    return true;
}

PlacedElement newElement(const std::string& kind, float x, float y) {
    PlacedElement e{kind, clampX(x), clampY(y)};
    const float side = e.x + 3 <= area::kMaxX ? 3.0f : -3.0f;
    if (kind == "MovingPlatform") e.path = {{e.x, e.y}, {e.x + side, e.y}};
    if (kind == "Boulder") e.path = {{clampX(e.x - 1.5f), area::kMinY}};
    return e;
}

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
    for (const PlacedElement& e : c.elements) {
        json j = {{"kind", e.kind}, {"x", e.x}, {"y", e.y}};
        if (e.angle) j["angle"] = e.angle;
        if (!e.path.empty()) {
            json path = json::array();
            for (const CoursePoint& p : e.path) path.push_back({p.x, p.y});
            j["path"] = path;
        }
        if (e.pair) j["pair"] = e.pair;
        elements.push_back(j);
    }
    json doc = {{"version", kFileVersion}, {"name", c.name}, {"snap", c.snap}, {"cleared", c.cleared},
                {"elements", elements}};
    if (c.cleared) {
        json input = json::array();
        for (const RunStep& s : c.solution.input)
            input.push_back({{"frame", s.frame}, {"x", s.x}, {"y", s.y}, {"down", s.down}, {"up", s.up}});
        doc["solution"] = {{"frames", c.solution.frames}, {"input", input}};
    }
    return doc.dump(1) + "\n";
}

bool courseFromText(const std::string& text, const KnownKind& known, Course& out, std::string& error) {
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::parse_error& e) {
        return error = std::string("not valid JSON (") + e.what() + ")", false;
    }
    try {
        if (!doc.is_object()) throw std::runtime_error("the course must be a JSON object");
        for (const auto& [key, _] : doc.items())
            if (key != "version" && key != "name" && key != "snap" && key != "cleared" && key != "elements" &&
                key != "solution")
                throw std::runtime_error("unknown key '" + key + "'");
        if (!doc.contains("version") || !doc["version"].is_number_integer())
            throw std::runtime_error("'version' must be a whole number");
        const int version = doc["version"].get<int>();
        if (version < 1 || version > kFileVersion)
            throw std::runtime_error("version " + doc["version"].dump() + " is not one this game reads");
        Course c;
        if (doc.contains("name")) {
            if (!doc["name"].is_string() || !goodCourseName(doc["name"].get<std::string>()))
                throw std::runtime_error("'name' must be a course name of letters, digits and spaces");
            c.name = doc["name"].get<std::string>();
        }
        if (doc.contains("snap")) {
            if (!doc["snap"].is_boolean()) throw std::runtime_error("'snap' must be true or false");
            c.snap = doc["snap"].get<bool>();
        }
        if (!doc.contains("elements") || !doc["elements"].is_array())
            throw std::runtime_error("'elements' must be a list");
        if (doc["elements"].size() > area::kMaxElements) throw std::runtime_error("too many elements");
        int i = 0;
        for (const json& e : doc["elements"]) {
            const std::string where = "elements[" + std::to_string(i++) + "]: ";
            if (!e.is_object() || !e.contains("kind") || !e["kind"].is_string())
                throw std::runtime_error(where + "'kind' must be a text");
            PlacedElement p{e["kind"].get<std::string>(), number(e, "x", where), number(e, "y", where)};
            readShape(e, where, p);
            std::string problem;
            if (!checkElement(p, known, where, problem)) throw std::runtime_error(problem);
            c.elements.push_back(std::move(p));
        }
        if (doc.contains("cleared")) {
            if (!doc["cleared"].is_boolean()) throw std::runtime_error("'cleared' must be true or false");
            c.cleared = doc["cleared"].get<bool>();
        }
        if (c.cleared) {
            // A cleared course without its run would publish unproven: the file is wrong.
            const json& s = doc.contains("solution") ? doc["solution"] : json();
            if (!s.is_object() || !s.contains("frames") || !s["frames"].is_number_integer() || !s.contains("input") ||
                !s["input"].is_array() || s["input"].size() > kMaxSolutionSteps)
                throw std::runtime_error("'solution' must hold 'frames' and an 'input' list");
            c.solution.frames = s["frames"].get<int>();
            int k = 0;
            for (const json& step : s["input"]) {
                const std::string where = "solution.input[" + std::to_string(k++) + "]: ";
                if (!step.is_object() || !step.contains("frame") || !step["frame"].is_number_integer())
                    throw std::runtime_error(where + "'frame' must be a whole number");
                RunStep r;
                r.frame = step["frame"].get<int>();
                r.x = number(step, "x", where);
                r.y = number(step, "y", where);
                r.down = step.value("down", false);
                r.up = step.value("up", false);
                c.solution.input.push_back(r);
            }
        }
        out = std::move(c);
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

}  // namespace stepwise
