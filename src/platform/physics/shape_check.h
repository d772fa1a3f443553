#pragma once
#include <string>
#include <vector>

#include "scene/math.h"

namespace sw {

// Box2D aborts on shapes it cannot handle; these say what is wrong ("" when the shape is fine),
// both for data files and for shapes scaled at run time.
inline constexpr float kMinShapeSize = 0.005f;  // Box2D's linear slop: finer detail is not resolved
inline constexpr int kMaxPolygonPoints = 8;
// What Box2D handles well: beyond these, floats lose the precision its tolerances assume, or
// its solver overflows. docs/scene-format.md states them.
inline constexpr float kMaxShapeSize = 1000;         // units, a box's side, a radius, a point from the centre
inline constexpr float kMaxCoordinate = 10000;       // units, where a body or collider can be
inline constexpr float kMaxSpeed = 1000;             // units per second
inline constexpr float kMaxAngularSpeed = 36000;     // degrees per second
inline constexpr float kMinMass = 0.001f, kMaxMass = 1e6f;
inline constexpr float kMaxGravityScale = 100;
inline constexpr float kMaxFriction = 100;           // bounciness goes from 0 to 1

// What code hands the physics, held inside those bounds (a value that is not a number becomes 0).
float bounded(float v, float limit);
Vec2 bounded(Vec2 v, float limit);

std::string checkBoxSize(Vec2 size);
std::string checkRadius(float radius);
std::string checkPolygon(const std::vector<Vec2>& points);
std::string checkEdgePoints(const std::vector<Vec2>& points);
// A shape's centre in its body's frame.
std::string checkOffset(Vec2 centre);

}  // namespace sw
