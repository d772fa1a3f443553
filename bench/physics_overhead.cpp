// The cost of running Box2D through the runtime: the same pile of falling boxes stepped by a
// bare b2World and as scene objects with RigidBody and BoxCollider, through Engine::frame
// (transform sync, contact dispatch and all). Only the steps are timed. The two sides run in
// pairs, taking turns at going first, so a change in the machine's load reaches both alike; the
// figures are medians of the pairs.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <vector>

#include "physics/collider.h"
#include "physics/rigid_body.h"
#include "physics_engine.h"

namespace {

constexpr int kSteps = 600;
constexpr float kStep = 0.02f;
constexpr float kGroundWidth = 400;

// At most 40 rows: larger worlds grow wider, not taller (deep stacks cost Box2D far more).
sw::Vec2 boxPlace(int i, int count) {
    // Integer division keeps 25 columns until count / 40 passes 25. So 100 boxes make 4 rows of
    // 25, 1000 make 40 rows of 25, and 10000 make 40 rows of 250. The widest pile spans about 300
    // units, which still fits on the 400 wide ground.
    const int columns = std::max(25, count / 40);
    // The 1.2 spacing leaves a gap of 0.2 between unit boxes, and the lowest row starts 0.5 above
    // the ground's top at y = 0.5, so no two bodies overlap at the start and the pile really
    // falls.
    return {-0.6f * columns + 1.2f * (i % columns), 1.5f + 1.2f * (i / columns)};
}

using Clock = std::chrono::steady_clock;
struct Runs {
    std::vector<double> bare, runtime;  // seconds per run of kSteps, a pair at each index
};
std::map<int, Runs> runs;  // by bodies

double bareBox2D(int n) {
    b2World world({0, -9.81f});
    b2BodyDef groundDef;
    b2Body* ground = world.CreateBody(&groundDef);
    b2PolygonShape groundShape;
    groundShape.SetAsBox(kGroundWidth / 2, 0.5f);
    b2FixtureDef groundFixture;
    groundFixture.shape = &groundShape;
    groundFixture.friction = 0.4f;
    ground->CreateFixture(&groundFixture);
    b2PolygonShape box;
    box.SetAsBox(0.5f, 0.5f);
    for (int i = 0; i < n; ++i) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position = {boxPlace(i, n).x, boxPlace(i, n).y};
        b2Body* body = world.CreateBody(&def);
        b2FixtureDef fd;
        fd.shape = &box;
        fd.density = 1;
        fd.friction = 0.4f;
        body->CreateFixture(&fd);
    }
    const auto start = Clock::now();
    for (int s = 0; s < kSteps; ++s) world.Step(kStep, 8, 3);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    benchmark::DoNotOptimize(world.GetBodyList()->GetPosition());
    return seconds;
}

double runtime(int n) {
    PhysicsEngine physics(kStep);
    sw::Engine& engine = physics.engine;
    sw::SceneObject& ground = engine.scene().createObject("Ground");
    ground.addComponent<sw::BoxCollider>().setSize({kGroundWidth, 1});
    for (int i = 0; i < n; ++i) {
        sw::SceneObject& o = engine.scene().createObject("Box");
        o.transform().setLocalPosition({boxPlace(i, n).x, boxPlace(i, n).y, 0});
        o.addComponent<sw::RigidBody>();
        o.addComponent<sw::BoxCollider>();
    }
    physics.world.overlapPoint({0, -100});  // a query builds what is pending: the bodies exist before the clock starts
    const auto start = Clock::now();
    for (int s = 0; s < kSteps; ++s) engine.frame(kStep);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    benchmark::DoNotOptimize(engine.scene().objects().back()->transform().position());
    return seconds;
}

// One pair an iteration: the even ones step bare Box2D first, the odd ones the runtime.
void Paired(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Runs& r = runs[n];
    for (auto _ : state) {
        const bool bareFirst = r.bare.size() % 2 == 0;
        const double first = bareFirst ? bareBox2D(n) : runtime(n);
        const double second = bareFirst ? runtime(n) : bareBox2D(n);
        r.bare.push_back(bareFirst ? first : second);
        r.runtime.push_back(bareFirst ? second : first);
        state.SetIterationTime(first + second);
    }
}

BENCHMARK(Paired)->Arg(100)->Arg(1000)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);
// A run of 10,000 bodies takes the better part of a minute a side.
BENCHMARK(Paired)->Arg(10000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const auto& [bodies, r] : runs)
        std::printf("per step, %5d bodies: runtime %9.1f us, bare Box2D %9.1f us\n", bodies,
                    median(r.runtime) / kSteps * 1e6, median(r.bare) / kSteps * 1e6);
    for (const auto& [bodies, r] : runs) {
        // Each pair's own ratio: the two runs of a pair met the same load.
        std::vector<double> ratios;
        for (std::size_t i = 0; i < r.bare.size(); ++i) ratios.push_back(r.runtime[i] / r.bare[i]);
        std::printf("overhead ratio at %d bodies: %.3f\n", bodies, median(ratios));
    }
    return 0;
}
