/*
 * Turns a course into text and back in two forms: a JSON file that keeps the whole course, and a
 * share code that carries only its elements. Both readers fill a local Course and move it into the
 * caller's after the last check, so a refusal leaves the caller's course as it was. The JSON
 * reader throws internally and turns the exception into an error text, while the code reader
 * returns at the first problem. Both hold elements to the same rules: a plain and known kind, a
 * position inside the area and a limited count.
 */
#include "editor/course.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <nlohmann/json.hpp>

namespace stepwise {

using json = nlohmann::json;
namespace area = course_area;

namespace {
constexpr int kFileVersion = 1;
constexpr int kMaxSolutionSteps = 100000;

// Returns false through the comma operator after filling error. plainKind comes first, so the
// caller's lookup sees only short names of letters and digits.
bool checkElement(const PlacedElement& e, const KnownKind& known, const std::string& where, std::string& error) {
    if (!plainKind(e.kind) || !known(e.kind)) return error = where + "no element '" + e.kind + "' in this game", false;
    if (!insideArea(e.x, e.y)) return error = where + "the position lies outside the course", false;
    return true;
}

// Throws for a missing field as well as a wrong type, so no default slips in; courseFromText turns
// the exception into its error text.
float number(const json& j, const char* field, const std::string& where) {
    if (!j.contains(field) || !j[field].is_number())
        throw std::runtime_error(where + "'" + field + "' must be a number");
    const double d = j[field].get<double>();
    if (!std::isfinite(d)) throw std::runtime_error(where + "'" + field + "' must be a finite number");
    return static_cast<float>(d);
}
}  // namespace

bool plainKind(const std::string& kind) {
    if (kind.empty() || kind.size() > 32) return false;
    // isalnum is undefined for negative values other than EOF, hence the cast for bytes above 127.
    return std::all_of(kind.begin(), kind.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

// The edges count as inside. NaN fails each comparison and is therefore outside.
bool insideArea(float x, float y) {
    return x >= area::kMinX && x <= area::kMaxX && y >= area::kMinY && y <= area::kMaxY;
}
// std::clamp would hand NaN back, so any value that is not finite becomes 0, which lies within
// both ranges.
float clampX(float x) { return std::isfinite(x) ? std::clamp(x, area::kMinX, area::kMaxX) : 0.0f; }
float clampY(float y) { return std::isfinite(y) ? std::clamp(y, area::kMinY, area::kMaxY) : 0.0f; }
// Rounds to the nearest half unit, ties away from zero: 1.3 / 0.5 = 2.6, rounded to 3, gives 1.5.
// The area's limits are multiples of the grid, so clamping afterwards stays on it.
float snapToGrid(float v) { return std::round(v / area::kGrid) * area::kGrid; }

std::string courseToText(const Course& c) {
    json elements = json::array();
    for (const PlacedElement& e : c.elements) elements.push_back({{"kind", e.kind}, {"x", e.x}, {"y", e.y}});
    json doc = {{"version", kFileVersion}, {"snap", c.snap}, {"cleared", c.cleared}, {"elements", elements}};
    // The run is written only for a cleared course, the one case in which courseFromText looks for
    // it.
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
        // Parsing has its own try so that broken syntax is reported apart from a wrong field.
        doc = json::parse(text);
    } catch (const json::parse_error& e) {
        return error = std::string("not valid JSON (") + e.what() + ")", false;
    }
    try {
        if (!doc.is_object()) throw std::runtime_error("the course must be a JSON object");
        // A misspelt optional key would otherwise be ignored and its default used. Only the top
        // level is checked this way.
        for (const auto& [key, _] : doc.items())
            if (key != "version" && key != "snap" && key != "cleared" && key != "elements" && key != "solution")
                throw std::runtime_error("unknown key '" + key + "'");
        if (!doc.contains("version") || !doc["version"].is_number_integer())
            throw std::runtime_error("'version' must be a whole number");
        if (doc["version"].get<int>() != kFileVersion)
            throw std::runtime_error("version " + doc["version"].dump() + " is not one this game reads");
        Course c;
        if (doc.contains("snap")) {
            if (!doc["snap"].is_boolean()) throw std::runtime_error("'snap' must be true or false");
            c.snap = doc["snap"].get<bool>();
        }
        if (!doc.contains("elements") || !doc["elements"].is_array())
            throw std::runtime_error("'elements' must be a list");
        if (doc["elements"].size() > area::kMaxElements) throw std::runtime_error("too many elements");
        int i = 0;
        for (const json& e : doc["elements"]) {
            // Counts from zero, so the third element is reported as elements[2].
            const std::string where = "elements[" + std::to_string(i++) + "]: ";
            if (!e.is_object() || !e.contains("kind") || !e["kind"].is_string())
                throw std::runtime_error(where + "'kind' must be a text");
            // Braces evaluate from left to right: when both x and y are bad, the message names x.
            PlacedElement p{e["kind"].get<std::string>(), number(e, "x", where), number(e, "y", where)};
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
            // A missing solution leaves s null, which fails is_object at once. Each contains must
            // stay ahead of its lookup, because operator[] on a const object needs the key to
            // exist.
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
                // A missing flag means false; one of another type makes value() throw, and the
                // file is refused.
                r.down = step.value("down", false);
                r.up = step.value("up", false);
                c.solution.input.push_back(r);
            }
        }
        out = std::move(c);
        return true;
    } catch (const std::exception& e) {
        // Catches the library's own type errors along with the ones thrown above.
        error = e.what();
        return false;
    }
}

// Share code: "SW1:" then the elements as "Kind,x,y" with x and y in hundredths of a unit,
// joined by ';', then ':' and eight hex digits of the FNV-1a sum of everything before.
namespace {
constexpr const char* kCodePrefix = "SW";
constexpr int kCodeVersion = 1;

// Unsigned arithmetic wraps modulo 2^32, as FNV-1a needs. Reading bytes as unsigned char gives the
// same sum whether or not plain char is signed.
std::uint32_t checksum(const std::string& s) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : s) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

// Fills from the last digit to the first and keeps leading zeros: 255 becomes 000000ff.
std::string hex8(std::uint32_t v) {
    static const char* digits = "0123456789abcdef";
    std::string out(8, '0');
    for (int i = 7; i >= 0; --i, v >>= 4) out[i] = digits[v & 15];
    return out;
}

// Accepts at most seven characters including the minus sign, so v cannot overflow a long. A lone
// minus, a plus sign or an empty text is refused, and out is then left unchanged.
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

// Keeps empty parts: "a,,b" gives three and an empty text gives one. The loop runs one past the
// end to deliver the last part.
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
        // Hundredths keep the code free of decimal points: UpArrow at 1.5, -2 becomes
        // "UpArrow,150,-200". Finer differences are rounded away.
        body += e.kind + "," + std::to_string(std::lround(e.x * 100)) + "," + std::to_string(std::lround(e.y * 100));
    }
    // The closing colon is part of the summed text; decodeShareCode must cut its body at the same
    // place.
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
    // Two different colons are needed, one after the version and one before the sum.
    if (first == std::string::npos || first == last) return error = "this is not a course code", false;
    long version = 0;
    if (!parseInt(code.substr(2, first - 2), version)) return error = "this is not a course code", false;
    // Tested before the sum, so a code of another version gets this message and is not called
    // damaged.
    if (version != kCodeVersion)
        return error =
                   "this code was made by another version of Stepwise (code version " + std::to_string(version) + ")",
               false;
    const std::string body = code.substr(0, last + 1);
    // Compared as text, so the hex digits must be lower case.
    if (code.substr(last + 1) != hex8(checksum(body)))
        return error = "the code is damaged: a character is missing or wrong", false;
    Course c;
    const std::string list = code.substr(first + 1, last - first - 1);
    // A course without elements has nothing between the colons. split would return one empty item
    // for it, which would be refused below.
    if (!list.empty()) {
        const auto items = split(list, ';');
        if (items.size() > area::kMaxElements) return error = "the code holds too many elements", false;
        for (const std::string& item : items) {
            const auto f = split(item, ',');
            long x = 0, y = 0;
            // The size test must come first, since f[1] and f[2] exist only after it passes.
            if (f.size() != 3 || !parseInt(f[1], x) || !parseInt(f[2], y))
                return error = "the code is damaged: an element cannot be read", false;
            PlacedElement e{f[0], x / 100.0f, y / 100.0f};
            // The name is quoted in the message only if it is plain; other text from the code is
            // not repeated.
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
