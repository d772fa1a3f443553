#include "data/json_limits.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

namespace sw {

using nlohmann::json;

namespace {
struct TooDeep {};

// The parser itself keeps its own stack, but copying, printing and reading the value recurse:
// nesting is refused while parsing, before it can reach them. The library's own tree builder
// does the building; a parse callback would do the same, but after each list or object it
// looks through every element of the one around it, which makes a scene of many objects cost
// the square of their count.
class DepthLimitedDom {
public:
    explicit DepthLimitedDom(json& out) : dom_(out) {}

    bool null() { return dom_.null(); }
    bool boolean(bool v) { return dom_.boolean(v); }
    bool number_integer(json::number_integer_t v) { return dom_.number_integer(v); }
    bool number_unsigned(json::number_unsigned_t v) { return dom_.number_unsigned(v); }
    bool number_float(json::number_float_t v, const json::string_t& s) { return dom_.number_float(v, s); }
    bool string(json::string_t& v) { return dom_.string(v); }
    bool binary(json::binary_t& v) { return dom_.binary(v); }
    bool key(json::string_t& v) { return dom_.key(v); }
    bool start_object(std::size_t n) { return deeper() && dom_.start_object(n); }
    bool start_array(std::size_t n) { return deeper() && dom_.start_array(n); }
    bool end_object() { return --depth_, dom_.end_object(); }
    bool end_array() { return --depth_, dom_.end_array(); }
    template <class Exception>
    bool parse_error(std::size_t at, const std::string& token, const Exception& e) {
        return dom_.parse_error(at, token, e);
    }

private:
    bool deeper() {
        if (depth_ >= kMaxJsonDepth) throw TooDeep{};
        ++depth_;
        return true;
    }

    nlohmann::detail::json_sax_dom_parser<json> dom_;
    int depth_ = 0;
};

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
    try {
        DepthLimitedDom dom(out);
        json::sax_parse(text, &dom);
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
