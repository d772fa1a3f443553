#include "data/json_limits.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

namespace sw {

using nlohmann::json;

namespace {
struct TooDeep {};

std::string shortest(double v) {
    char buf[400];
    // A float bound widened to double reads as the float's own shortest form (0.001).
    const auto f = static_cast<float>(v);
    auto [end, ec] = static_cast<double>(f) == v ? std::to_chars(buf, buf + sizeof buf, f, std::chars_format::fixed)
                                                  : std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    return ec == std::errc() ? std::string(buf, end) : std::to_string(v);
}
}  // namespace

bool parseJsonText(const std::string& text, json& out, std::string& error) {
    if (text.size() > kMaxDataFileBytes) {
        error = "the file is larger than " + std::to_string(kMaxDataFileBytes >> 20) + " MB";
        return false;
    }
    // The parser itself keeps its own stack, but copying, printing and reading the value
    // recurse: nesting is refused while parsing, before it can reach them.
    const json::parser_callback_t limit = [](int depth, json::parse_event_t event, json&) {
        if ((event == json::parse_event_t::object_start || event == json::parse_event_t::array_start) &&
            depth >= kMaxJsonDepth)
            throw TooDeep{};
        return true;
    };
    try {
        out = json::parse(text, limit);
        return true;
    } catch (const TooDeep&) {
        error = "lists and objects nest deeper than " + std::to_string(kMaxJsonDepth) + " levels";
    } catch (const json::parse_error& e) {
        error = std::string("not valid JSON (") + e.what() + ")";
    } catch (const json::exception& e) {
        // A number beyond a double's range ("1e999") is an out-of-range error of the parser.
        error = std::string("a number is out of range (") + e.what() + ")";
    }
    out = json();
    return false;
}

std::optional<long long> wholeNumber(const json& j, long long min, long long max) {
    if (j.is_number_unsigned()) {
        const auto u = j.get<std::uint64_t>();
        if (max < 0 || u > static_cast<std::uint64_t>(max)) return std::nullopt;
        return u < static_cast<std::uint64_t>(min < 0 ? 0 : min) ? std::nullopt : std::optional<long long>(u);
    }
    if (j.is_number_integer()) {
        const auto i = j.get<std::int64_t>();
        if (i < min || i > max) return std::nullopt;
        return i;
    }
    if (j.is_number_float()) {
        const double d = j.get<double>();
        // Bounded first: converting a double outside long long's range is undefined.
        if (!std::isfinite(d) || d != std::floor(d) || std::fabs(d) > 9e18) return std::nullopt;
        const auto i = static_cast<long long>(d);
        if (i < min || i > max) return std::nullopt;
        return i;
    }
    return std::nullopt;
}

std::optional<double> boundedNumber(const json& j, double limit) {
    if (!j.is_number()) return std::nullopt;
    const double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > limit) return std::nullopt;
    return d;
}

std::string rangeText(double min, double max) { return "from " + shortest(min) + " to " + shortest(max); }

}  // namespace sw
