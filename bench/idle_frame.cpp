// What an idle screen costs: a frame of the main menu or of a level that nobody touches, drawn
// by the software renderer as a window without vsync would. "core% at 60 fps" is how much of
// one core the game takes at the paced 60 frames a second (100 is a whole core); a phone's
// battery pays it for as long as the screen stays open.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <string>

#include "app/host.h"
#include "game/register_types.h"
#include "render/render_system.h"
#include "render/sdl_backend.h"

namespace {

struct IdleGame {
    explicit IdleGame(const std::string& scene) : host(options(), stepwise::registerGameTypes) {
        std::vector<std::string> errors;
        std::string error;
        if (!host.init(errors)) throw std::runtime_error("init failed");
        auto backend = sw::SdlBackend::offscreen(host.screen.width, host.screen.height, host.options.assets / "art",
                                                 host.log, error, true);
        if (!backend) throw std::runtime_error(error);
        host.render->setBackend(std::move(backend));
        if (!host.startScene(scene, error)) throw std::runtime_error(error);
        host.runFrames(300);  // the opening fades and slides are over
    }
    ~IdleGame() { std::filesystem::remove_all(prefs); }

    sw::HostOptions options() {
        sw::HostOptions o;
        prefs = std::filesystem::temp_directory_path() / ("stepwise-bench-" + std::to_string(::getpid()));
        o.prefsDir = prefs;
        o.echoLog = false;
        return o;
    }

    std::filesystem::path prefs;
    sw::Host host;
};

// redraw: 1 draws every frame (as before unchanged frames were skipped), 0 skips them.
void IdleFrame(benchmark::State& state, const char* scene) {
    IdleGame g(scene);
    const bool redraw = state.range(0) != 0;
    const std::int64_t before = g.host.render->presentedFrames();
    const std::clock_t start = std::clock();
    for (auto _ : state) {
        if (redraw) g.host.render->invalidate();
        g.host.frame();
    }
    const double cpuPerFrame =
        static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC / static_cast<double>(state.iterations());
    state.counters["core% at 60 fps"] = 100 * 60 * cpuPerFrame;
    state.counters["drawn frames"] = static_cast<double>(g.host.render->presentedFrames() - before) /
                                     static_cast<double>(state.iterations());
}

BENCHMARK_CAPTURE(IdleFrame, MainMenu, "Main Menu")->ArgName("redraw")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(IdleFrame, Level1, "Level 1")->ArgName("redraw")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
