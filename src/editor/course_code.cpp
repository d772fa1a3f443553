/*
 * Packs a course's name and elements into one line of text and reads such a line back. Encoding
 * builds the body and appends its check sum; decoding strips white space, then checks length,
 * prefix, version and sum before it splits the list and hands each item to readElement. Numbers
 * travel as whole hundredths, and the shape rules are those of the course file. The snap setting,
 * the cleared mark and the run are not carried, so a decoded course counts as not cleared.
 */
#include <cctype>
#include <cmath>
#include <cstdint>

#include "editor/course.h"

namespace stepwise {

namespace area = course_area;

// Share codes. Version 1: "SW1:" then the elements as "Kind,x,y" with x and y in hundredths
// of a unit, joined by ';', then ':' and eight hex digits of the FNV-1a sum of everything
// before. Version 2: "SW2:" then the course's name (spaces written as '_') and ':', then the
// elements as in version 1, each followed by what it has of ",a<angle>", ",p<pair>" and one
// ",w<x>/<y>" per point of its path, then the sum as in version 1.
namespace {
constexpr const char* kCodePrefix = "SW";
constexpr int kCodeVersion = 2;

// The 32-bit FNV-1a hash: xor the byte in, then multiply by the prime. The unsigned product wraps
// modulo 2^32 as the algorithm expects. It detects typing and copying errors and proves nothing
// about who made the code.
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
    // Fills from the right, four bits at a time, so leading zeros stay and the length is fixed: 26
    // gives "0000001a".
    for (int i = 7; i >= 0; --i, v >>= 4) out[i] = digits[v & 15];
    return out;
}

// Takes an optional minus and digits, nothing else: "", "-", "+5" and "1.5" are refused. Seven
// characters at most keep the value below ten million, so it cannot overflow a long or the int it
// is later cast to.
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

// Empty parts are kept: "a,,b" gives three parts and an empty text gives one empty part. The
// decoder therefore tests for an empty list before it splits.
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

// Rounds to the nearest hundredth, so -3.5 becomes "-350" and any finer detail of a position is
// lost in a code.
std::string hundredths(float v) { return std::to_string(std::lround(v * 100)); }

const char* kDamaged = "the code is damaged: an element cannot be read";

// One element of either version; the extras after "Kind,x,y" only in version 2.
bool readElement(const std::string& item, long version, const KnownKind& known, PlacedElement& out,
                 std::string& error) {
    // For example "MovingPlatform,0,100,a15,w-250/100,w250/100" reads as a platform at (0, 1)
    // turned by 15 degrees with flags at (-2.5, 1) and (2.5, 1).
    const auto f = split(item, ',');
    long x = 0, y = 0;
    if (f.size() < 3 || (version == 1 && f.size() != 3) || !parseInt(f[1], x) || !parseInt(f[2], y))
        return error = kDamaged, false;
    PlacedElement e{f[0], x / 100.0f, y / 100.0f};
    if (!plainKind(e.kind) || !known(e.kind))
        return error = plainKind(e.kind) ? "the code names an element this game does not have: '" + e.kind + "'"
                                         : "the code names an element this game does not have",
               false;
    if (!insideArea(e.x, e.y)) return error = "the code places an element outside the course", false;
    bool angle = false, pair = false;
    for (std::size_t i = 3; i < f.size(); ++i) {
        const std::string& extra = f[i];
        long a = 0, b = 0;
        if (extra.empty()) return error = kDamaged, false;
        const std::string value = extra.substr(1);
        // Angle and pair may each appear once, in either order, but before the first path point. A
        // repeated or late one falls through to the refusal at the end.
        if (extra[0] == 'a' && !angle && e.path.empty() && parseInt(value, a)) {
            e.angle = static_cast<int>(a);
            angle = true;
        } else if (extra[0] == 'p' && !pair && e.path.empty() && parseInt(value, a)) {
            e.pair = static_cast<int>(a);
            pair = true;
        } else if (extra[0] == 'w' && e.path.size() < 4) {
            const auto xy = split(value, '/');
            if (xy.size() != 2 || !parseInt(xy[0], a) || !parseInt(xy[1], b)) return error = kDamaged, false;
            e.path.push_back({a / 100.0f, b / 100.0f});
        } else {
            return error = kDamaged, false;
        }
    }
    std::string problem;
    // The loop above judged the spelling alone. The angle's step, the pair's range, the number of
    // points and their places are judged here, once the element is complete.
    if (!checkElementShape(e, problem)) return error = "the code holds an element that cannot be: " + problem, false;
    out = std::move(e);
    return true;
}
}  // namespace

std::string encodeShareCode(const Course& course) {
    std::string name = course.name;
    // The decoder drops all white space from pasted text, so a space in the name would be lost.
    // The name rules forbid '_', which makes the swap reversible.
    for (char& c : name)
        if (c == ' ') c = '_';
    std::string body = std::string(kCodePrefix) + std::to_string(kCodeVersion) + ":" + name + ":";
    for (std::size_t i = 0; i < course.elements.size(); ++i) {
        const PlacedElement& e = course.elements[i];
        if (i) body += ';';
        body += e.kind + "," + hundredths(e.x) + "," + hundredths(e.y);
        if (e.angle) body += ",a" + std::to_string(e.angle);
        if (e.pair) body += ",p" + std::to_string(e.pair);
        for (const CoursePoint& p : e.path) body += ",w" + hundredths(p.x) + "/" + hundredths(p.y);
    }
    body += ':';
    // The sum covers the body with its closing ':', the same stretch the decoder cuts out. A
    // course without elements ends in "::" and the sum.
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
    // The prefix test guarantees two characters before the first ':', so the length here cannot go
    // below zero. "SW:" gives an empty number, which parseInt refuses.
    if (!parseInt(code.substr(2, first - 2), version)) return error = "this is not a course code", false;
    // Tested before the sum, so that a code from a later version is named as that and not called
    // damaged.
    if (version < 1 || version > kCodeVersion)
        return error =
                   "this code was made by another version of Stepwise (code version " + std::to_string(version) + ")",
               false;
    const std::string body = code.substr(0, last + 1);
    if (code.substr(last + 1) != hex8(checksum(body)))
        return error = "the code is damaged: a character is missing or wrong", false;
    Course c;
    c.name = "Imported course";  // the first version carried no name
    std::size_t listStart = first + 1;
    if (version >= 2) {
        const std::size_t nameEnd = code.find(':', first + 1);
        // The first ':' after the version is also the last one, so the code has the two colons of
        // version 1 and no field for the name.
        if (nameEnd == last) return error = "the code is damaged: it has no course name", false;
        std::string name = code.substr(first + 1, nameEnd - first - 1);
        for (char& ch : name)
            if (ch == '_') ch = ' ';
        if (!goodCourseName(name)) return error = "the code is damaged: its course name cannot be read", false;
        c.name = name;
        listStart = nameEnd + 1;
    }
    const std::string list = code.substr(listStart, last - listStart);
    if (!list.empty()) {
        const auto items = split(list, ';');
        if (items.size() > area::kMaxElements) return error = "the code holds too many elements", false;
        for (const std::string& item : items) {
            PlacedElement e;
            if (!readElement(item, version, known, e, error)) return false;
            c.elements.push_back(std::move(e));
        }
    }
    out = std::move(c);
    return true;
}

}  // namespace stepwise
