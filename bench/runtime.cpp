// Frame and load costs of the runtime: an empty scene, a busy scene, and scene files of growing size.
#include <benchmark/benchmark.h>

#include <string>

#include "core/log.h"
#include "core/random.h"
#include "data/field_traits.h"
#include "data/scene_file.h"
#include "scene/engine.h"
#include "scene/reflection.h"
#include "scene/templates.h"

using namespace sw;

namespace {

// Trivial per-frame and per-step work, as a cheap game component would do.
class Ticker : public Component {
public:
    float speed = 1;
    int ticks = 0;
    Ref<SceneObject> target;
    // The comparison adds 1 while speed is above zero and 0 otherwise.
    void update() override { ticks += speed > 0; }
    void fixedUpdate() override { ++ticks; }
};

struct Bench {
    Bench() : engine(log, random, types, templates) {
        log.setEcho(false);
        // The type and field names here are the ones sceneText writes into its JSON, so a rename
        // has to be made in both.
        registerType<Ticker>(types, "Ticker").field("speed", &Ticker::speed).field("target", &Ticker::target);
    }
    Log log;
    Random random;
    TypeRegistry types;
    TemplateStore templates;
    // Declared last because members are built in declaration order: the four objects passed to the
    // constructor exist before the engine and outlive it.
    Engine engine;
};

void EmptySceneFrame(benchmark::State& state) {
    Bench b;
    for (auto _ : state) b.engine.frame(1.0 / 60.0);
}
BENCHMARK(EmptySceneFrame);

void BusySceneFrame(benchmark::State& state) {
    Bench b;
    for (int i = 0; i < 10000; ++i) {
        SceneObject& o = b.engine.scene().createObject("o");
        for (int c = 0; c < 3; ++c) o.addComponent<Ticker>();
    }
    // One frame runs before the timed loop, so work done only in the first frame is left out.
    b.engine.frame(0.02);
    // One physics step per frame: every component gets both calls.
    for (auto _ : state) b.engine.frame(0.02);
    // 10000 objects with three components each; change it together with the loops above.
    state.counters["components"] = 30000;
}
BENCHMARK(BusySceneFrame)->Unit(benchmark::kMicrosecond);

std::string sceneText(int objects) {
    std::string s = R"({"name": "Generated", "objects": [)";
    for (int i = 0; i < objects; ++i) {
        const std::string n = std::to_string(i);
        s.append(i ? "," : "").append(R"({"id": "o)").append(n).append(R"(", "name": "Object )").append(n);
        // Places objects in rows of 100: object 250 gets position [50, 2].
        s.append(R"(", "position": [)").append(std::to_string(i % 100)).append(", ").append(std::to_string(i / 100));
        // Every component refers to the first object, o0, so each load has as many references to
        // resolve as objects, and o0 refers to itself.
        s.append(R"(], "components": [{"type": "Ticker", "speed": 2.5, "target": "#o0"}]})");
    }
    return s + "]}";
}

void LoadScene(benchmark::State& state) {
    Bench b;
    SceneFileLoader loader(b.types, "assets", {"Default"});
    const std::string text = sceneText(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        LoadedScene loaded;
        std::vector<std::string> errors;
        if (!loader.parseScene(text, "generated.json", loaded, errors)) state.SkipWithError("parse failed");
        b.engine.scene().adopt(std::move(loaded.objects));
        b.engine.scene().runPendingStarts();
        // Unloading is kept off the clock, and it empties the scene so that objects do not pile up
        // from one iteration to the next.
        state.PauseTiming();
        b.engine.scene().unloadAll();
        state.ResumeTiming();
    }
    // Gives the object count to the linear fit that Complexity(oN) makes over the three sizes.
    state.SetComplexityN(state.range(0));
}
BENCHMARK(LoadScene)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
