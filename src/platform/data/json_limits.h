#pragma once
#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

namespace sw {

// What every data file is held to, so that no file can exhaust the stack or the memory, or
// carry a number that breaks the arithmetic behind it. docs/scene-format.md states them.
inline constexpr int kMaxJsonDepth = 64;                  // lists and objects inside one another
inline constexpr int kMaxObjectDepth = 32;                // scene objects under one another
inline constexpr std::size_t kMaxFileObjects = 16384;     // objects of one scene or template file
inline constexpr double kMaxNumber = 1e6;                 // magnitude of a number in a scene or template
inline constexpr std::size_t kMaxDataFileBytes = 16u << 20;

// Parses JSON text. False with one line when it is not JSON, holds a number beyond what a
// double holds, or nests deeper than kMaxJsonDepth; never throws.
bool parseJsonText(const std::string& text, nlohmann::json& out, std::string& error);

// A whole number (also written 3.0) within [min, max], else nothing.
std::optional<long long> wholeNumber(const nlohmann::json& j, long long min, long long max);
// A number within [-limit, limit], else nothing.
std::optional<double> boundedNumber(const nlohmann::json& j, double limit = kMaxNumber);

// "from -5 to 5" as the messages write a range.
std::string rangeText(double min, double max);

}  // namespace sw
