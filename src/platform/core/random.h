#pragma once
#include <cstdint>
#include <random>

namespace sw {

// Seeded generator whose output is the same on every platform and standard library: the engine
// is fully specified by the standard, and values are derived from its raw output here rather
// than through std distributions, whose algorithms are left to each library.
class Random {
public:
    explicit Random(std::uint64_t seed = 0) : engine_(seed) {}
    void seed(std::uint64_t s) { engine_.seed(s); }

    // Inclusive at both ends; the bounds may come in either order.
    float range(float minInclusive, float maxInclusive);
    // Exclusive of the top; returns min when max <= min.
    int range(int minInclusive, int maxExclusive);
    // Uniform in [0, 1], both ends included.
    float value();

private:
    double unit();

    std::mt19937_64 engine_;
};

}  // namespace sw
