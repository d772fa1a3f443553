#pragma once
#include <algorithm>
#include <cstdint>

namespace sw {

// Game clock. The time scale is global: it lives in the engine and outlives scenes.
struct Time {
    static constexpr double kMaxFrame = 1.0 / 3.0;
    static constexpr double kMaxTimeScale = 100;
    static constexpr int kMaxPhysicsSteps = 20;  // per frame

    double deltaTime = 0;          // scaled frame time of the current frame
    double unscaledDeltaTime = 0;  // capped real frame time
    double time = 0;               // game seconds since the start
    double realtime = 0;           // real seconds since the start
    double timeScale = 1;
    double fixedDeltaTime = 0.02;  // physics step
    std::int64_t frameCount = 0;
    bool inFixedStep = false;

    // Frame time as the components see it: in the physics step it is the step.
    double frameTime() const { return inFixedStep ? fixedDeltaTime : deltaTime; }

    void advance(double realElapsed) {
        unscaledDeltaTime = realElapsed > 0 ? std::min(realElapsed, kMaxFrame) : 0.0;
        // A scale that is not a number stops time like 0; a huge one is held at kMaxTimeScale.
        deltaTime = unscaledDeltaTime * (timeScale > 0 ? std::min(timeScale, kMaxTimeScale) : 0.0);
        time += deltaTime;
        realtime += realElapsed;
        ++frameCount;
    }
};

}  // namespace sw
