#pragma once
#include <string>
#include <vector>

#include "scene/math.h"

namespace sw {

// Box2D aborts on shapes it cannot handle; these say what is wrong ("" when the shape is fine),
// both for data files and for shapes scaled at run time.
inline constexpr float kMinShapeSize = 0.005f;  // Box2D's linear slop: finer detail is not resolved
inline constexpr int kMaxPolygonPoints = 8;

std::string checkBoxSize(Vec2 size);
std::string checkRadius(float radius);
std::string checkPolygon(const std::vector<Vec2>& points);
std::string checkEdgePoints(const std::vector<Vec2>& points);

}  // namespace sw
