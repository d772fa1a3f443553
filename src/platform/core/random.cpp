#include "core/random.h"

#include <algorithm>

namespace sw {

namespace {
// A float carries 24 significant bits, so a finer grid would only be rounded away.
constexpr int kUnitBits = 24;
constexpr double kUnitMax = static_cast<double>((std::uint64_t{1} << kUnitBits) - 1);
}  // namespace

double Random::unit() {
    // Dividing by 2^24 - 1 rather than 2^24 makes 1 reachable.
    return static_cast<double>(engine_() >> (64 - kUnitBits)) / kUnitMax;
}

float Random::value() { return static_cast<float>(unit()); }

float Random::range(float minInclusive, float maxInclusive) {
    const double t = unit();
    if (t == 1.0) return maxInclusive;
    const double lo = minInclusive, hi = maxInclusive;
    // Computed in double so the product cannot overflow; the clamp absorbs rounding at the ends.
    const double r = lo + (hi - lo) * t;
    return static_cast<float>(std::clamp(r, std::min(lo, hi), std::max(lo, hi)));
}

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const std::uint64_t span =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Reject the top sliver of the 64-bit range that would make low values more likely.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t x;
    do x = engine_();
    while (x >= limit);
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) +
                            static_cast<std::int64_t>(x % span));
}

}  // namespace sw
