/*
 * Turns doubles into text through std::to_chars. formatF2 uses the fixed output almost as it
 * comes, while formatGeneral takes the scientific output apart into sign, digits and exponent and
 * lays them out again in plain or E notation. Both hand NaN and the infinities to one helper
 * first.
 */
#include "core/number_format.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <system_error>

namespace sw {

namespace {

constexpr int kGeneralDigits = 7;

// Spelled like the engine the game's texts were written against.
const char* nonFiniteText(double v) {
    if (std::isnan(v)) return "NaN";
    return v < 0 ? "-Infinity" : "Infinity";
}

}  // namespace

std::string formatF2(double v) {
    if (!std::isfinite(v)) return nonFiniteText(v);
    // to_chars rounds the exact binary value and is locale-independent, unlike printf.
    char buf[400];
    // The largest double has 309 digits before the point; with sign, point and two decimals that
    // makes 313 characters, which fit.
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2);
    std::string s(buf, r.ptr);
    // -0.001 rounds to "-0.00" and leaves here as "0.00".
    if (s == "-0.00") s.erase(0, 1);
    return s;
}

std::string formatGeneral(double v) {
    if (!std::isfinite(v)) return nonFiniteText(v);
    // The comparison also holds for -0.0, so zero never shows a sign.
    if (v == 0) return "0";

    // "d.dddddde±x": rounding to 7 digits may carry into the exponent (9999999.5 → 1e+07),
    // so the notation is chosen from the rounded exponent, not from v.
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific,
                                 kGeneralDigits - 1);
    const std::string_view text(buf, static_cast<std::size_t>(r.ptr - buf));
    const std::size_t ePos = text.find('e');
    const bool negative = text.front() == '-';

    std::string digits;
    for (char c : text.substr(0, ePos))
        if (c >= '0' && c <= '9') digits += c;
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    const int exponent = std::atoi(std::string(text.substr(ePos + 1)).c_str());

    std::string out = negative ? "-" : "";
    const int count = static_cast<int>(digits.size());
    if (exponent > -5 && exponent < kGeneralDigits) {
        // 0.00012 has the digits "12" and exponent -4, so three zeros go between "0." and "12".
        if (exponent < 0) {
            out += "0.";
            out.append(static_cast<std::size_t>(-exponent - 1), '0');
            out += digits;
        } else if (count <= exponent + 1) {
            // 1500 has the digits "15" and exponent 3; the two zeros stripped above are put back.
            out += digits;
            out.append(static_cast<std::size_t>(exponent + 1 - count), '0');
        } else {
            // 12.5 has the digits "125" and exponent 1, so the point goes after two digits.
            out.append(digits, 0, static_cast<std::size_t>(exponent + 1));
            out += '.';
            out.append(digits, static_cast<std::size_t>(exponent + 1));
        }
        return out;
    }

    out += digits[0];
    if (count > 1) {
        out += '.';
        out.append(digits, 1);
    }
    const int magnitude = std::abs(exponent);
    out += exponent < 0 ? "E-" : "E+";
    // The exponent has at least two digits: 7 becomes "E+07".
    if (magnitude < 10) out += '0';
    out += std::to_string(magnitude);
    return out;
}

}  // namespace sw
