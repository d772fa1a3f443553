#include "scene/engine.h"

#include <atomic>

#include "core/log.h"

namespace sw {

std::size_t newServiceSlot() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

Engine::Engine(Log& log, Random& random, TypeRegistry& types, TemplateStore& templates)
    : log_(log), random_(random), types_(types), templates_(templates),
      scene_(std::make_unique<Scene>(*this)), scenes_(*this) {}

Engine::~Engine() { scene_.reset(); }

// Invariant of the physics loop: the accumulator holds the scaled time not yet simulated,
// always less than one step after the loop. At most kMaxPhysicsSteps run in one frame; time
// beyond them is dropped, so a slow frame never makes the next one slower still.
void Engine::frame(double realElapsed) {
    time_.advance(realElapsed);
    log_.setFrame(time_.frameCount);
    for (System* s : systems_) s->readEvents();
    scene_->runPendingStarts();

    accumulator_ += time_.deltaTime;
    const double step = time_.fixedDeltaTime;
    // A tiny tolerance keeps float error from dropping a step at exact multiples.
    int steps = 0;
    while (step > 0 && accumulator_ + 1e-9 >= step) {
        if (++steps > Time::kMaxPhysicsSteps) {
            accumulator_ = 0;
            break;
        }
        accumulator_ -= step;
        time_.inFixedStep = true;
        scene_->runFixedUpdates();
        for (System* s : systems_) s->physicsStep(step);
        time_.inFixedStep = false;
    }
    if (accumulator_ < 0) accumulator_ = 0;

    for (System* s : systems_) s->pointerCalls();
    scene_->runUpdates();
    scene_->runSequencesAndInvokes();
    scene_->destroyPending();
    scenes_.performPendingLoad();
    for (System* s : systems_) s->endOfFrame();
}

void Engine::notifyBeforeUnload() {
    for (System* s : systems_) s->beforeUnload();
}
void Engine::notifyAfterLoad() {
    for (System* s : systems_) s->afterLoad();
}

}  // namespace sw
