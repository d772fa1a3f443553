// A piece copied again and again onto one place (as a level designer's paste gone too far):
// the frame's cost against the number of copies should grow about as the count does. Copies
// lying still, and copies that turn every frame so that every trigger is tested again.
#include <benchmark/benchmark.h>

#include <chrono>

#include "physics/collider.h"
#include "physics/rigid_body.h"
#include "physics_engine.h"

namespace {

constexpr int kFrames = 120;
constexpr float kStep = 1.0f / 60;

struct Spin : sw::Component {
    void update() override { transform().setLocalRotation(transform().localRotation() + 4); }
};
struct Listener : sw::Component {
    int entries = 0;
    void onTriggerEnter(sw::Collider&) override { ++entries; }
};

void Crowd(benchmark::State& state, bool spinning) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        PhysicsEngine physics(kStep);
        sw::Engine& engine = physics.engine;
        for (int i = 0; i < n; ++i) {
            sw::SceneObject& o = engine.scene().createObject("Copy");
            o.addComponent<sw::CircleCollider>().setTrigger(true);
            if (spinning) o.addComponent<Spin>();
        }
        sw::SceneObject& walker = engine.scene().createObject("Walker");
        walker.transform().setLocalPosition({-3, 0, 0});
        walker.addComponent<sw::RigidBody>().setBodyType(sw::BodyType::Kinematic);
        walker.addComponent<sw::BoxCollider>();
        Listener& heard = walker.addComponent<Listener>();
        engine.frame(kStep);
        const auto start = std::chrono::steady_clock::now();
        for (int f = 0; f < kFrames; ++f) {
            walker.transform().setLocalPosition({-3 + 6.0f * f / kFrames, 0, 0});
            engine.frame(kStep);
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                               kFrames);
        if (heard.entries != n) state.SkipWithError("the walker did not enter every copy once");
    }
}

void StillCopies(benchmark::State& state) { Crowd(state, false); }
void SpinningCopies(benchmark::State& state) { Crowd(state, true); }

BENCHMARK(StillCopies)->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)->Iterations(2)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(SpinningCopies)->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)->Iterations(2)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
