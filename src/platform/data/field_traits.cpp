/*
 * Converts colours between their JSON forms and four floats, with hex text as the written form.
 */
#include "data/field_traits.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace sw {

bool parseColor(const json& j, Color& out) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
        unsigned v[4] = {0, 0, 0, 255};
        // Each step takes the two digits after i: "#ff8000" gives 255, 128 and 0 at i = 0, 2 and
        // 4, and alpha keeps its 255.
        for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
            unsigned byte = 0;
            for (std::size_t k = 1; k <= 2; ++k) {
                const char ch = s[i + k];
                unsigned d;
                if (ch >= '0' && ch <= '9') d = unsigned(ch - '0');
                else if (ch >= 'a' && ch <= 'f') d = unsigned(ch - 'a' + 10);
                else if (ch >= 'A' && ch <= 'F') d = unsigned(ch - 'A' + 10);
                else return false;
                byte = byte * 16 + d;
            }
            v[i / 2] = byte;
        }
        out = {v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f};
        return true;
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        // Alpha stays 1 when the list has three numbers. The output is assigned only after each
        // number has passed.
        float c[4] = {1, 1, 1, 1};
        for (std::size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) return false;
            c[i] = j[i].get<float>();
            if (c[i] < 0 || c[i] > 1) return false;
        }
        out = {c[0], c[1], c[2], c[3]};
        return true;
    }
    return false;
}

std::string colorToHex(const Color& c) {
    // Clamping keeps each channel to two digits, which the ten-byte buffer relies on; 0.5 becomes
    // 127.5, rounds to 128 and prints as 80.
    auto byte = [](float f) { return static_cast<unsigned>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f)); };
    char buf[10];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
    return buf;
}

}  // namespace sw
