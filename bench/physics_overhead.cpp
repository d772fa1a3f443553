// The cost of running Box2D through the runtime: the same pile of falling boxes stepped by a
// bare b2World and as scene objects with RigidBody and BoxCollider, through Engine::frame
// (transform sync, contact dispatch and all). Only the steps are timed.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>
#include <map>

#include "app/log.h"
#include "app/random.h"
#include "data/reflection.h"
#include "data/templates.h"
#include "physics/collider.h"
#include "physics/physics_world.h"
#include "physics/register_physics.h"
#include "physics/rigid_body.h"
#include "scene/engine.h"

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
// Filled by record() while the benchmarks run and read by main once they are done; kind 'a' is
// bare Box2D and 'b' is the runtime.
std::map<std::pair<char, int>, double> fastest;  // seconds per run of kSteps, by (kind, bodies)

// Hands the measured time to the benchmark library, which UseManualTime requires in every
// iteration, and keeps the smallest time per kind and body count, so a run slowed by other load
// does not spoil the ratio.
void record(benchmark::State& state, char kind, double seconds) {
    state.SetIterationTime(seconds);
    auto key = std::make_pair(kind, static_cast<int>(state.range(0)));
    auto it = fastest.find(key);
    if (it == fastest.end() || seconds < it->second) fastest[key] = seconds;
}

void BareBox2D(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // A new world for each iteration: a pile that has already fallen and settled would cost a
        // different amount to step.
        b2World world({0, -9.81f});
        b2BodyDef groundDef;
        b2Body* ground = world.CreateBody(&groundDef);
        b2PolygonShape groundShape;
        // SetAsBox takes half extents, so this is a 400 by 1 box, the same ground that Runtime
        // gives to setSize as a full size. The two must change together.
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
        // 8 velocity and 3 position iterations per step; the solver's cost grows with both, so
        // they bear directly on the ratio.
        for (int s = 0; s < kSteps; ++s) world.Step(kStep, 8, 3);
        record(state, 'a', std::chrono::duration<double>(Clock::now() - start).count());
        // Reading a result keeps the optimiser from treating the simulation as unused work.
        benchmark::DoNotOptimize(world.GetBodyList()->GetPosition());
    }
}

void Runtime(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        sw::Log log;
        log.setEcho(false);
        sw::Random random;
        sw::TypeRegistry types;
        sw::registerPhysicsTypes(types);
        sw::TemplateStore templates;
        std::array<std::uint32_t, 32> collides;
        collides.fill(0xffffffffu);
        sw::PhysicsWorld world({0, -9.81f}, collides, log);
        // The engine is declared after everything it is given, so it is destroyed before the log,
        // the registry and the world.
        sw::Engine engine(log, random, types, templates);
        engine.provide(world);
        // The fixed step equals the time passed to frame() below, so that one frame stands for one
        // physics step and 600 frames compare with 600 bare steps.
        engine.time().fixedDeltaTime = kStep;
        sw::SceneObject& ground = engine.scene().createObject("Ground");
        ground.addComponent<sw::BoxCollider>().setSize({kGroundWidth, 1});
        for (int i = 0; i < n; ++i) {
            sw::SceneObject& o = engine.scene().createObject("Box");
            o.transform().setLocalPosition({boxPlace(i, n).x, boxPlace(i, n).y, 0});
            o.addComponent<sw::RigidBody>();
            o.addComponent<sw::BoxCollider>();
        }
        world.overlapPoint({0, -100});  // a query builds what is pending: the bodies exist before the clock starts
        const auto start = Clock::now();
        for (int s = 0; s < kSteps; ++s) engine.frame(kStep);
        record(state, 'b', std::chrono::duration<double>(Clock::now() - start).count());
        benchmark::DoNotOptimize(engine.scene().objects().back()->transform().position());
    }
}

// The iteration counts are fixed, so for 100 and 1000 bodies the fastest of five runs is kept,
// while the 10000 body figures further down rest on a single run per side.
BENCHMARK(BareBox2D)->Arg(100)->Arg(1000)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Runtime)->Arg(100)->Arg(1000)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BareBox2D)->Arg(10000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Runtime)->Arg(10000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Seconds for a whole run become microseconds per step: 3 s / 600 * 1e6 is 5000. at() throws for a
// pair that was never recorded, so callers check with count() first.
double perStepMicros(char kind, int bodies) { return fastest.at({kind, bodies}) / kSteps * 1e6; }

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // A benchmark filter on the command line can leave out a side or a size; only sizes with both
    // times are printed.
    for (int bodies : {100, 1000, 10000})
        if (fastest.count({'a', bodies}) && fastest.count({'b', bodies}))
            std::printf("per step, %5d bodies: runtime %9.1f us, bare Box2D %9.1f us\n", bodies,
                        perStepMicros('b', bodies), perStepMicros('a', bodies));
    for (int bodies : {100, 1000, 10000})
        if (fastest.count({'a', bodies}) && fastest.count({'b', bodies}))
            std::printf("overhead ratio at %d bodies: %.3f\n", bodies, fastest.at({'b', bodies}) / fastest.at({'a', bodies}));
    return 0;
}
