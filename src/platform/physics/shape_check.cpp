/*
 * Each check returns at the first problem it meets, with a message that names the limit or the
 * point, counted from 1. The checks depend only on the sizes and points passed in, not on a
 * component or the world, so a caller can hand in values it has already scaled or placed. The
 * bounded functions correct a value instead of reporting it.
 */
#include "physics/shape_check.h"

#include <algorithm>
#include <cmath>

namespace sw {

namespace {
// Positive when b points counter-clockwise from a; its size is twice the area of the triangle they
// span.
float cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
// std::to_string writes six decimals: 0.005000 becomes 0.005, and 1000.000000 becomes 1000. The
// decimal point stops the erasing, so the zeros before it stay.
std::string number(float v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}
const std::string kMin = number(kMinShapeSize);
const std::string kMax = number(kMaxShapeSize);
bool tooFar(Vec2 p) { return std::abs(p.x) > kMaxShapeSize || std::abs(p.y) > kMaxShapeSize; }
}  // namespace

// std::clamp would hand a NaN back unchanged, so it is caught first. An infinity ends at the limit
// of its sign.
float bounded(float v, float limit) { return std::isnan(v) ? 0.0f : std::clamp(v, -limit, limit); }
Vec2 bounded(Vec2 v, float limit) { return {bounded(v.x, limit), bounded(v.y, limit)}; }

std::string checkBoxSize(Vec2 size) {
    if (!finite(size) || size.x < kMinShapeSize || size.y < kMinShapeSize)
        return "a box needs a width and height of at least " + kMin + " (got [" + number(size.x) + ", " +
               number(size.y) + "])";
    if (size.x > kMaxShapeSize || size.y > kMaxShapeSize)
        return "a box can be at most " + kMax + " wide and high (got [" + number(size.x) + ", " + number(size.y) + "])";
    return "";
}

std::string checkRadius(float radius) {
    if (!std::isfinite(radius) || radius < kMinShapeSize)
        return "a circle needs a radius of at least " + kMin + " (got " + number(radius) + ")";
    if (radius > kMaxShapeSize) return "a circle's radius can be at most " + kMax + " (got " + number(radius) + ")";
    return "";
}

std::string checkPolygon(const std::vector<Vec2>& p) {
    const int n = static_cast<int>(p.size());
    if (n < 3 || n > kMaxPolygonPoints)
        return "a polygon needs 3 to " + std::to_string(kMaxPolygonPoints) + " points (got " + std::to_string(n) + ")";
    for (int i = 0; i < n; ++i) {
        if (!finite(p[i])) return "point " + std::to_string(i + 1) + " is not a number";
        if (tooFar(p[i])) return "point " + std::to_string(i + 1) + " is farther than " + kMax + " from the centre";
        // All pairs are compared, not just neighbours, so an outline that comes back to an earlier
        // point is caught too.
        for (int j = i + 1; j < n; ++j)
            if ((p[i] - p[j]).length() <= kMinShapeSize)
                return "points " + std::to_string(i + 1) + " and " + std::to_string(j + 1) + " are closer than " + kMin;
    }
    // Sums the cross products around the outline: (0,0), (2,0), (2,1), (0,1) give 0 + 2 + 2 + 0 =
    // 4, so the area is 2. The same points in clockwise order give -2.
    float area = 0;
    for (int i = 0; i < n; ++i) area += cross(p[i], p[(i + 1) % n]);
    area *= 0.5f;
    if (std::abs(area) < kMinShapeSize * kMinShapeSize) return "the polygon has no area";
    // Strictly convex: every other point lies on the inner side of every edge. This also
    // rejects points on a line and self-crossing outlines whose turns all bend one way.
    const float side = area > 0 ? 1.0f : -1.0f;
    for (int i = 0; i < n; ++i) {
        const Vec2 a = p[i], edge = p[(i + 1) % n] - a;
        for (int k = 0; k < n; ++k) {
            if (k == i || k == (i + 1) % n) continue;
            // side turns the sign round for clockwise outlines, so both orders are accepted.
            if (side * cross(edge, p[k] - a) <= 0) return "the polygon is not convex (at point " + std::to_string(k + 1) + ")";
        }
    }
    return "";
}

std::string checkEdgePoints(const std::vector<Vec2>& p) {
    if (p.size() < 2) return "an edge needs at least 2 points (got " + std::to_string(p.size()) + ")";
    for (std::size_t i = 0; i < p.size(); ++i) {
        if (!finite(p[i])) return "point " + std::to_string(i + 1) + " is not a number";
        if (tooFar(p[i])) return "point " + std::to_string(i + 1) + " is farther than " + kMax + " from the centre";
        // Only neighbours are compared, so a line may cross itself or end where it began.
        if (i > 0 && (p[i] - p[i - 1]).length() <= kMinShapeSize)
            return "points " + std::to_string(i) + " and " + std::to_string(i + 1) + " are closer than " + kMin;
    }
    return "";
}

std::string checkOffset(Vec2 centre) {
    if (!finite(centre) || tooFar(centre))
        return "the shape lies farther than " + kMax + " from its body (at [" + number(centre.x) + ", " +
               number(centre.y) + "])";
    return "";
}

}  // namespace sw
