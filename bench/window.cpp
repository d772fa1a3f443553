// The game in a real window, under Xvfb (started here when there is no display): what a player
// would see of memory and of scene changes.
// - Each build-list scene started alone with a fresh art cache, its peak memory (the process's
//   largest resident set).
// - A journey through every build-list scene in build order, twice on one art cache: first
//   fresh, then warm, in alternating pairs. The window's own frame log (STEPWISE_FRAME_LOG)
//   gives each frame's work (its drawing finished; not the present, which is the copy to the
//   screen and the wait for its refresh), and whether it was held for its pictures or
//   presented. A change's frames run from the one that loads the new scene to the third
//   presented after it; its first picture is the end of the present of the first of them
//   presented. The median is of the presented frames outside the changes.
// - The sprite path against a plain SDL loop in the window's own renderer (OpenGL under Xvfb),
//   in pairs taking turns at going first.
// - The memory again on a display of 2,400 × 1,080 (a wide phone's), the game full screen on
//   an Xvfb of its own: each scene alone, and one fresh and warm journey.
// Figures are medians over the runs.
#include <SDL.h>
#include <SDL_image.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "app/host.h"
#include "app/window_loop.h"
#include "game/register_types.h"
#include "render/camera.h"
#include "render/sprite_renderer.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRuns = 3;              // of each measurement, alternating
constexpr int kSceneFrames = 45;      // a scene started alone
constexpr int kJourneyFrames = 40;    // each scene of the journey
constexpr int kChangePresented = 3;   // presented frames a change counts
constexpr int kSprites = 2000;
constexpr int kSpriteFrames = 30;
constexpr int kSpritePairs = 15;
constexpr int kWidePairs = 1;         // journeys at 2,400 × 1,080, fresh and warm
constexpr float kSpriteSide = 64;
constexpr const char* kSpritePicture = "heart_full.svg";

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

fs::path self;   // this program
fs::path game;   // build/stepwise

// Runs a program with these arguments and waits for it; its peak resident set in MB, or -1.
double runMeasured(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
    std::fflush(stdout);  // else the child would write what is buffered once more
    const pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        if (!std::getenv("STEPWISE_BENCH_VERBOSE")) {
            std::freopen("/dev/null", "w", stdout);
            std::freopen("/dev/null", "w", stderr);
        }
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

fs::path tempDir(const std::string& what) {
    static int n = 0;
    fs::path p = fs::temp_directory_path() / ("stepwise-bench-window-" + std::to_string(::getpid()) + "-" + what + "-" +
                                              std::to_string(n++));
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

// An X server for the run with a screen of this size, unless one is there and will do; the
// display before it is back once it ends.
struct Display {
    Display(const std::string& screen, bool anyThere) {
        if (const char* d = std::getenv("DISPLAY"); d && *d) {
            before = d;
            if (anyThere) return;
        }
        for (int n = 70 + ::getpid() % 20; n < 130; ++n) {
            const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
            if (fs::exists(socket) || fs::exists("/tmp/.X" + std::to_string(n) + "-lock")) continue;
            std::fflush(stdout);
            pid = fork();
            if (pid == 0) {
                std::freopen("/dev/null", "w", stdout);
                std::freopen("/dev/null", "w", stderr);
                const std::string display = ":" + std::to_string(n);
                const std::string size = screen + "x24";
                execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", size.c_str(), "-nolisten", "tcp", nullptr);
                _exit(127);
            }
            for (int i = 0; i < 100 && !fs::exists(socket); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (!fs::exists(socket)) throw std::runtime_error("Xvfb did not start (is the xvfb package installed?)");
            setenv("DISPLAY", (":" + std::to_string(n)).c_str(), 1);
            return;
        }
        throw std::runtime_error("no free X display number for Xvfb");
    }
    ~Display() {
        if (pid <= 0) return;
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        if (before.empty()) unsetenv("DISPLAY");
        else setenv("DISPLAY", before.c_str(), 1);
    }
    pid_t pid = -1;
    std::string before;
};

struct Frame {
    double start = 0, work = 0, present = 0;
    bool held = false, presented = false;
    std::string scene;
};

std::vector<Frame> readLog(const fs::path& file) {
    std::vector<Frame> frames;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        Frame f;
        int held = 0, presented = 0;
        const std::size_t scene = line.find(" scene=");
        if (scene == std::string::npos ||
            std::sscanf(line.c_str(), "start=%lf work=%lf held=%d presented=%d", &f.start, &f.work, &held, &presented) != 4)
            continue;
        f.held = held;
        f.presented = presented;
        if (const std::size_t p = line.find(" present="); p != std::string::npos) f.present = std::atof(line.c_str() + p + 9);
        f.scene = line.substr(scene + 7);
        frames.push_back(std::move(f));
    }
    return frames;
}

struct Changes {
    double worst = 0;           // ms, the longest frame of any change
    double worstShown = 0;      // ms, the same with its present (the copy and the wait for the refresh)
    std::string worstInto;
    double median = 0;          // ms, presented frames outside the changes
    std::map<std::string, double> firstPicture;  // ms from the change's frame to the new scene shown
    std::map<std::string, double> worstInto_;    // the longest frame of each change, by scene
};

Changes measure(const std::vector<Frame>& frames) {
    Changes c;
    std::vector<double> steady;
    std::string scene = frames.empty() ? "" : frames.front().scene;
    std::size_t i = 0;
    while (i < frames.size()) {
        if (frames[i].scene == scene || i == 0) {
            if (frames[i].presented && i > 0) steady.push_back(frames[i].work);
            ++i;
            continue;
        }
        // A change: from this frame to the third presented one of the new scene.
        scene = frames[i].scene;
        const double began = frames[i].start;
        double worst = 0;
        int presented = 0;
        for (; i < frames.size() && presented < kChangePresented && frames[i].scene == scene; ++i) {
            worst = std::max(worst, frames[i].work);
            c.worstShown = std::max(c.worstShown, frames[i].work + frames[i].present);
            if (frames[i].presented && presented++ == 0)
                c.firstPicture[scene] = (frames[i].start + (frames[i].work + frames[i].present) / 1000 - began) * 1000;
        }
        c.worstInto_[scene] = worst;
        if (worst > c.worst) {
            c.worst = worst;
            c.worstInto = scene;
        }
    }
    c.median = median(steady);
    return c;
}

// The journey, in this process: every build-list scene in turn, kJourneyFrames shown each;
// full screen, the window is the screen's size.
int journey(const fs::path& prefs, bool fullScreen) {
    sw::HostOptions o;
    o.prefsDir = prefs;
    o.echoLog = false;
    o.audioDevice = true;
    sw::Host host(o, stepwise::registerGameTypes);
    std::vector<std::string> errors;
    std::string error;
    if (!host.init(errors) || !sw::openWindow(host, fullScreen, error) || !host.startScene("0", error)) {
        std::fprintf(stderr, "journey: %s\n", error.c_str());
        return 1;
    }
    sw::SceneManager& scenes = host.engine.scenes();
    const int count = static_cast<int>(scenes.buildList().size());
    int next = 1;
    sw::runWindowLoop(host, static_cast<std::int64_t>(kJourneyFrames) * count, [&](std::int64_t n) {
        if (n % kJourneyFrames == 0 && next < count) scenes.load(next++);
    });
    return 0;
}

// The sprite path against a plain SDL loop, both in the window's renderer, presenting each frame.
int sprites() {
    sw::HostOptions o;
    o.prefsDir = tempDir("sprites");
    o.echoLog = false;
    sw::Host host(o, stepwise::registerGameTypes);
    std::vector<std::string> errors;
    std::string error;
    if (!host.init(errors) || !sw::openWindow(host, false, error)) {
        std::fprintf(stderr, "sprites: %s\n", error.c_str());
        return 1;
    }
    const auto place = [](int i) {
        return SDL_FPoint{40.0f + static_cast<float>((i * 37) % 1200), 40.0f + static_cast<float>((i * 53) % 640)};
    };
    sw::SceneObject& cam = host.engine.scene().createObject("Main Camera");
    cam.setTag("MainCamera");
    cam.transform().setLocalPosition({6.4f, 3.6f, -10});
    cam.addComponent<sw::Camera>().orthographicSize = 3.6f;
    for (int i = 0; i < kSprites; ++i) {
        sw::SceneObject& s = host.engine.scene().createObject("Sprite");
        s.transform().setLocalPosition({place(i).x / 100, place(i).y / 100, 0});
        auto& r = s.addComponent<sw::SpriteRenderer>();
        r.sprite.file = kSpritePicture;
        r.size = {kSpriteSide / 100, kSpriteSide / 100};
        r.color = {1, 1, 1, 0.9f};
    }
    sw::runWindowLoop(host, 10);  // the picture made, the window settled
    SDL_Renderer* r = host.window->window.sdlRenderer();
    SDL_RendererInfo info;
    std::printf("%s\n", SDL_GetRendererInfo(r, &info) == 0 ? info.name : "unknown");
    const std::string file = (host.options.assets / "art" / kSpritePicture).string();
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    SDL_Surface* picture = IMG_LoadSizedSVG_RW(rw, static_cast<int>(kSpriteSide), 0);
    SDL_RWclose(rw);
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, picture);
    SDL_FreeSurface(picture);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    using Clock = std::chrono::steady_clock;
    const auto plain = [&] {
        const auto start = Clock::now();
        for (int f = 0; f < kSpriteFrames; ++f) {
            SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(r, 135, 196, 237, 255);
            SDL_RenderClear(r);
            SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
            for (int i = 0; i < kSprites; ++i) {
                SDL_SetTextureColorMod(t, 255, 255, 255);
                SDL_SetTextureAlphaMod(t, 230);
                const SDL_FRect dst{place(i).x - kSpriteSide / 2, 720 - place(i).y - kSpriteSide / 2, kSpriteSide, kSpriteSide};
                SDL_RenderCopyExF(r, t, nullptr, &dst, 0, nullptr, SDL_FLIP_NONE);
            }
            SDL_RenderPresent(r);
        }
        return std::chrono::duration<double>(Clock::now() - start).count();
    };
    const auto ours = [&] {
        const auto start = Clock::now();
        for (int f = 0; f < kSpriteFrames; ++f) {
            host.render->invalidate();
            host.frame(1.0 / 60);
        }
        return std::chrono::duration<double>(Clock::now() - start).count();
    };
    // Pairs taking turns at going first, so neither side always follows the other (the
    // driver's threads, the machine's load); the median of the pairs' own ratios.
    std::vector<double> ratios;
    for (int pair = 0; pair < kSpritePairs; ++pair) {
        double p = 0, g = 0;
        if (pair % 2 == 0) p = plain(), g = ours();
        else g = ours(), p = plain();
        ratios.push_back(p / g);
    }
    SDL_DestroyTexture(t);
    std::printf("%.4f\n", median(ratios));
    return 0;
}

int runChild(const std::vector<std::string>& args, std::string* out = nullptr) {
    const fs::path file = tempDir("out") / "out.txt";
    std::vector<std::string> a = args;
    const double mb = runMeasured(a, {"STEPWISE_BENCH_OUT=" + file.string()});
    if (out) {
        std::ifstream in(file);
        std::stringstream s;
        s << in.rdbuf();
        *out = s.str();
    }
    fs::remove_all(file.parent_path());
    return mb < 0 ? 1 : 0;
}

// Each scene alone, a fresh art cache each time, rounds going through the scenes in turn: the
// median of each scene's peaks, in build order.
std::vector<std::pair<std::string, double>> scenePeaks(const std::vector<std::string>& names,
                                                      const std::vector<std::string>& extra) {
    std::map<std::string, std::vector<double>> peaks;
    for (int run = 0; run < kRuns; ++run)
        for (std::size_t i = 0; i < names.size(); ++i) {
            const fs::path prefs = tempDir("scene");
            std::vector<std::string> args{game.string(), "--scene", std::to_string(i), "--frames",
                                          std::to_string(kSceneFrames), "--prefs", prefs.string()};
            args.insert(args.end(), extra.begin(), extra.end());
            const double mb = runMeasured(args);
            fs::remove_all(prefs);
            if (mb < 0) throw std::runtime_error("the game did not run scene " + names[i]);
            peaks[names[i]].push_back(mb);
        }
    std::vector<std::pair<std::string, double>> out;
    for (const std::string& n : names) out.emplace_back(n, median(peaks[n]));
    return out;
}

// Journeys, fresh then warm on one art cache, this many pairs: the median of their peaks.
double journeysPeak(int pairs, const std::vector<std::string>& extra) {
    std::vector<double> peaks;
    for (int run = 0; run < pairs; ++run) {
        const fs::path prefs = tempDir("journey");
        for (int warm = 0; warm < 2; ++warm) {
            std::vector<std::string> args{self.string(), "--journey", prefs.string()};
            args.insert(args.end(), extra.begin(), extra.end());
            const double mb = runMeasured(args);
            if (mb < 0) throw std::runtime_error("the journey did not run");
            peaks.push_back(mb);
        }
        fs::remove_all(prefs);
    }
    return median(peaks);
}

}  // namespace

int main(int argc, char** argv) {
    self = fs::canonical("/proc/self/exe");
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (argc >= 3 && std::string(argv[1]) == "--journey")
        return journey(argv[2], argc == 4 && std::string(argv[3]) == "--fullscreen");
    if (argc == 2 && std::string(argv[1]) == "--sprites") {
        // The figure goes to the parent through a file: SDL and the game log to stdout/stderr.
        const char* out = std::getenv("STEPWISE_BENCH_OUT");
        if (out) std::freopen(out, "w", stdout);
        return sprites();
    }
    game = self.parent_path().parent_path() / "stepwise";
    if (!fs::exists(game)) {
        std::printf("window bench: %s is not built\n", game.c_str());
        return 1;
    }
    try {
        unsetenv("SDL_VIDEODRIVER");  // the X server, not the dummy driver
        Display display("1280x720", true);

        // The scenes of the build list, as the game knows them.
        std::vector<std::string> names;
        {
            sw::HostOptions o;
            o.prefsDir = tempDir("names");
            o.echoLog = false;
            sw::Host host(o, stepwise::registerGameTypes);
            std::vector<std::string> errors;
            if (!host.init(errors)) throw std::runtime_error("init failed");
            for (const auto& s : host.engine.scenes().buildList()) names.push_back(s.name);
            fs::remove_all(o.prefsDir);
        }

        for (const auto& [name, mb] : scenePeaks(names, {})) std::printf("window peak MB %s: %.0f\n", name.c_str(), mb);

        // The journey, fresh then warm on the same art cache, in pairs.
        std::vector<double> journeyPeak, worst[2], ratio[2], sideScroller[2], worstShown[2];
        std::string worstInto[2];
        double worstSeen[2] = {0, 0};
        for (int run = 0; run < kRuns; ++run) {
            const fs::path prefs = tempDir("journey");
            for (int warm = 0; warm < 2; ++warm) {
                const fs::path log = prefs.parent_path() / (prefs.filename().string() + ".log");
                const double mb =
                    runMeasured({self.string(), "--journey", prefs.string()}, {"STEPWISE_FRAME_LOG=" + log.string()});
                if (mb < 0) throw std::runtime_error("the journey did not run");
                journeyPeak.push_back(mb);
                const Changes c = measure(readLog(log));
                fs::remove(log);
                worst[warm].push_back(c.worst);
                worstShown[warm].push_back(c.worstShown);
                ratio[warm].push_back(c.median > 0 ? c.worst / c.median : 0);
                if (c.worst > worstSeen[warm]) worstSeen[warm] = c.worst, worstInto[warm] = c.worstInto;
                if (auto it = c.firstPicture.find("Side Scroller"); it != c.firstPicture.end())
                    sideScroller[warm].push_back(it->second);
            }
            fs::remove_all(prefs);
        }
        std::printf("window journey peak MB: %.0f\n", median(journeyPeak));
        const char* kind[2] = {"fresh", "warm"};
        for (int w = 0; w < 2; ++w) std::printf("window worst change frame ms %s: %.1f\n", kind[w], median(worst[w]));
        for (int w = 0; w < 2; ++w) std::printf("window worst change frame / median %s: %.2f\n", kind[w], median(ratio[w]));
        for (int w = 0; w < 2; ++w)
            std::printf("(the worst change frame %s of all runs: %.1f ms, into %s)\n", kind[w], worstSeen[w],
                        worstInto[w].c_str());
        for (int w = 0; w < 2; ++w)
            std::printf("(the worst change frame %s with its present, the wait for the screen's refresh included: %.1f ms)\n",
                        kind[w], median(worstShown[w]));
        std::printf("side scroller first picture ms: %.0f\n", std::max(median(sideScroller[0]), median(sideScroller[1])));

        std::string out;
        if (runChild({self.string(), "--sprites"}, &out) != 0) throw std::runtime_error("the sprite run failed");
        // The child's lines: the renderer's name, the ratio.
        std::istringstream lines(out);
        std::string name, spriteRatio;
        std::getline(lines, name);
        std::getline(lines, spriteRatio);
        std::printf("sprite throughput ratio gl: %s\n", spriteRatio.c_str());
        std::printf("(the window's renderer: %s)\n", name.c_str());

        // Memory on a wide phone's screen: the game full screen on a display of 2,400 × 1,080.
        {
            Display wide("2400x1080", false);
            for (const auto& [n, mb] : scenePeaks(names, {"--fullscreen"}))
                std::printf("window 2400x1080 peak MB %s: %.0f\n", n.c_str(), mb);
            std::printf("window 2400x1080 journey peak MB: %.0f\n", journeysPeak(kWidePairs, {"--fullscreen"}));
        }
    } catch (const std::exception& e) {
        std::printf("window bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
