// What the page's C++ library (libc++ 13) lacks of C++20 and the game uses: floating-point
// to_chars/from_chars and bit_cast. Included ahead of every file of the web build only; the
// desktop uses its library's own.
#pragma once
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>
#include <type_traits>

namespace std {

// Copies the object representation of one type into another of the same size. It isn't constexpr,
// so it can't be used in constant expressions, and To must be default-constructible because the
// result is declared before it is filled.
template <class To, class From>
    requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>)
To bit_cast(const From& from) noexcept {
    To to;
    // Copying bytes avoids the undefined behaviour of reading an object through a pointer to an
    // unrelated type.
    std::memcpy(&to, &from, sizeof to);
    return to;
}

namespace stepwise_compat {
// An exact fit succeeds, since no terminating null is written. When the text is too long, the
// buffer is left untouched.
inline to_chars_result put(char* first, char* last, const char* text) {
    const size_t n = std::strlen(text);
    if (static_cast<size_t>(last - first) < n) return {last, errc::value_too_large};
    std::memcpy(first, text, n);
    return {first + n, errc()};
}
// Floats go through strtof so that text is rounded straight to float. This lets shortest accept
// "0.1" for 0.1f, although that float widened to double is about 0.10000000149.
template <class T>
T parse(const char* text, char** end) {
    if constexpr (is_same_v<T, float>) return std::strtof(text, end);
    else return std::strtod(text, end);
}
template <class T>
bool roundTrips(const char* text, T v) {
    return parse<T>(text, nullptr) == v;
}
// Shortest text that reads back as `v`: the fewer digits of %g, or of %f when not longer.
template <class T>
to_chars_result shortest(char* first, char* last, T v, bool fixedOnly) {
    char buf[512];
    // NaN is the one value unequal to itself. Its sign has to come from signbit, because v < 0 is
    // false for NaN.
    if (v != v) return put(first, last, std::signbit(v) ? "-nan" : "nan");
    // Only zero and the infinities equal their own double. A large finite v may overflow to
    // infinity here, but then differs from v.
    if (v == v * 2 && v != 0) return put(first, last, v < 0 ? "-inf" : "inf");
    std::string best;
    // Tries increasing decimal counts and stops at the first that reads back exactly: 0.1 fails as
    // "0" and succeeds as "0.1".
    for (int p = 0; p <= 60; ++p) {
        std::snprintf(buf, sizeof buf, "%.*f", p, static_cast<double>(v));
        if (roundTrips(buf, v)) {
            best = buf;
            break;
        }
    }
    if (!fixedOnly) {
        // Seventeen significant digits are enough to identify any double, so this loop finds a
        // match for finite values. A tie keeps the fixed form: 10000 stays "10000", while 100000
        // becomes "1e+05".
        for (int p = 1; p <= 17; ++p) {
            std::snprintf(buf, sizeof buf, "%.*e", p - 1, static_cast<double>(v));
            if (!roundTrips(buf, v)) continue;
            // Exponents as to_chars writes them: at least two digits, no padding beyond.
            if (best.empty() || std::strlen(buf) < best.size()) best = buf;
            break;
        }
    }
    if (best.empty()) {
        std::snprintf(buf, sizeof buf, "%.17g", static_cast<double>(v));
        best = buf;
    }
    return put(first, last, best.c_str());
}
template <class T>
from_chars_result read(const char* first, const char* last, T& value) {
    // No leading space, no '+', no hexadecimal: as from_chars reads the general format.
    if (first == last || *first == ' ' || *first == '+' || (last - first > 1 && first[1] == 'x')) return {first, errc::invalid_argument};
    // The range need not end in a null, which strtof and strtod require, so they parse a copy.
    std::string text(first, last);
    if (text.size() > 2 && text[0] == '-' && (text[2] == 'x' || text[2] == 'X')) return {first, errc::invalid_argument};
    char* end = nullptr;
    // A successful parse doesn't reset errno, so an old ERANGE would look like a failure of this
    // one.
    errno = 0;
    const T v = parse<T>(text.c_str(), &end);
    if (end == text.c_str()) return {first, errc::invalid_argument};
    // Carries the stopping offset back to the caller's range: "12.5px" gives first + 4.
    const char* ptr = first + (end - text.c_str());
    // Returns before the assignment, so value keeps its old contents on every error.
    if (errno == ERANGE) return {ptr, errc::result_out_of_range};
    value = v;
    return {ptr, errc()};
}
}  // namespace stepwise_compat

inline to_chars_result to_chars(char* first, char* last, double v) { return stepwise_compat::shortest(first, last, v, false); }
inline to_chars_result to_chars(char* first, char* last, float v) { return stepwise_compat::shortest(first, last, v, false); }
inline to_chars_result to_chars(char* first, char* last, double v, chars_format f) {
    return stepwise_compat::shortest(first, last, v, f == chars_format::fixed);
}
inline to_chars_result to_chars(char* first, char* last, float v, chars_format f) {
    return stepwise_compat::shortest(first, last, v, f == chars_format::fixed);
}
// Uses the requested precision as given, without the round-trip search.
inline to_chars_result to_chars(char* first, char* last, double v, chars_format f, int precision) {
    char buf[512];
    std::snprintf(buf, sizeof buf, f == chars_format::fixed ? "%.*f" : f == chars_format::scientific ? "%.*e" : "%.*g",
                  precision, v);
    return stepwise_compat::put(first, last, buf);
}
// Widening float to double is exact, so the digits printed are those of the float's own value.
inline to_chars_result to_chars(char* first, char* last, float v, chars_format f, int precision) {
    return to_chars(first, last, static_cast<double>(v), f, precision);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    return stepwise_compat::read(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value) {
    return stepwise_compat::read(first, last, value);
}

}  // namespace std
