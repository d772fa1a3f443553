// Process start to the first presented frame, against a bare SDL program that opens the same
// window and presents once; both on SDL's dummy video driver, in the same run, alternating.
// Each side is a child process timed from its start until it has presented and exited: the
// game runs `stepwise --frames 1`, the bare side is this program with --bare.
#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr int kRuns = 9;

int bare() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* w = SDL_CreateWindow("Stepwise", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                     SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC) : nullptr;
    if (w && !r) r = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
    if (!r) return 1;
    SDL_SetRenderDrawColor(r, 135, 196, 237, 255);
    SDL_RenderClear(r);
    SDL_RenderPresent(r);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(w);
    SDL_Quit();
    return 0;
}

// Milliseconds from spawning the command to its exit; negative if it failed.
double timed(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ms : -1;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (argc == 2 && std::string(argv[1]) == "--bare") return bare();
    const std::filesystem::path self = std::filesystem::canonical("/proc/self/exe");
    const std::filesystem::path game = self.parent_path().parent_path() / "stepwise";
    const std::filesystem::path prefs = std::filesystem::temp_directory_path() / ("stepwise-bench-startup-" + std::to_string(::getpid()));
    std::vector<double> gameMs, bareMs;
    for (int i = 0; i < kRuns; ++i) {
        const double g = timed({game.string(), "--frames", "1", "--prefs", prefs.string()});
        const double b = timed({self.string(), "--bare"});
        if (g < 0 || b < 0) {
            std::printf("startup: a run failed\n");
            return 1;
        }
        gameMs.push_back(g);
        bareMs.push_back(b);
    }
    std::filesystem::remove_all(prefs);
    std::printf("startup ms: game %.1f, bare SDL %.1f (medians of %d)\n", median(gameMs), median(bareMs), kRuns);
    std::printf("startup over bare SDL ms: %.1f\n", median(gameMs) - median(bareMs));
    return 0;
}
