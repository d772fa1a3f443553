// How long the frame that changes scene takes, in a window on SDL's dummy video driver: the
// menu flow from the start scene on to the intro and the main menu, then every scene of the build list in turn,
// back to the main menu between them. A change counts its first three frames (the load, then
// the first draws of the new scene); the median is of every other frame of the run
// that drew something (an unchanged frame is not drawn again, and costs next to nothing).
#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/host.h"
#include "app/window_loop.h"
#include "game/register_types.h"

namespace {

constexpr int kChangeFrames = 3;
constexpr int kFramesPerScene = 90;

using Clock = std::chrono::steady_clock;

struct Run {
    Run() : host(options(), stepwise::registerGameTypes) {
        std::vector<std::string> errors;
        std::string error;
        if (!host.init(errors)) throw std::runtime_error("init failed");
        if (!sw::openWindow(host, false, error)) throw std::runtime_error(error);
        if (!host.startScene("Start", error)) throw std::runtime_error(error);
    }
    ~Run() {
        host.render->setBackend(nullptr);  // its art's disk thread ends before the folder goes
        std::filesystem::remove_all(prefs);
    }
    sw::HostOptions options() {
        sw::HostOptions o;
        prefs = std::filesystem::temp_directory_path() / ("stepwise-bench-change-" + std::to_string(::getpid()));
        o.prefsDir = prefs;
        o.echoLog = false;
        return o;
    }

    // One frame, timed; a frame within kChangeFrames of a change counts as a change frame.
    void frame() {
        const int before = host.engine.scenes().activeBuildIndex();
        const std::int64_t drawn = host.render->presentedFrames();
        const auto start = Clock::now();
        host.frame();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        const bool presented = host.render->presentedFrames() != drawn;
        if (host.engine.scenes().activeBuildIndex() != before) sinceChange = 0;
        if (sinceChange < kChangeFrames) {
            if (ms > worst) {
                worst = ms;
                worstScene = host.engine.scenes().activeName();
            }
            ++sinceChange;
        } else if (presented) {
            steady.push_back(ms);
        }
    }

    std::filesystem::path prefs;
    sw::Host host;
    int sinceChange = kChangeFrames;
    double worst = 0;
    std::string worstScene;
    std::vector<double> steady;
};

}  // namespace

int main() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Run run;
    sw::SceneManager& scenes = run.host.engine.scenes();
    const int mainMenu = scenes.indexOfName("Main Menu");
    // The start scene leads on by itself (to the intro, whose dialogue waits for the player).
    const int start = scenes.activeBuildIndex();
    for (int f = 0; f < 1200 && scenes.activeBuildIndex() == start; ++f) run.frame();
    if (scenes.activeBuildIndex() == start) {
        std::printf("the start scene did not lead on\n");
        return 1;
    }
    for (int f = 0; f < kFramesPerScene; ++f) run.frame();
    scenes.load(mainMenu);
    for (int f = 0; f < kFramesPerScene; ++f) run.frame();
    const int count = static_cast<int>(scenes.buildList().size());
    for (int i = mainMenu + 1; i < count; ++i) {
        for (int target : {i, mainMenu}) {
            scenes.load(target);
            for (int f = 0; f < kFramesPerScene; ++f) run.frame();
        }
    }
    std::vector<double>& s = run.steady;
    std::nth_element(s.begin(), s.begin() + s.size() / 2, s.end());
    const double median = s[s.size() / 2];
    std::printf("median frame ms: %.2f\n", median);
    std::printf("worst change frame (into %s) ms: %.2f\n", run.worstScene.c_str(), run.worst);
    std::printf("worst change frame / median frame: %.2f\n", run.worst / median);
    std::printf("worst change frame ms: %.2f\n", run.worst);
    return 0;
}
