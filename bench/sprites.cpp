// The game's sprite path against a plain SDL loop: the same sprites (one picture, the same size
// and places, the same colour and alpha modulation) on the same software renderer, in one run.
// The game's side is a whole frame of a scene that holds only a camera and the sprites: the
// engine's frame, the draw list, and the backend's drawing. "sprite throughput ratio" is the
// plain loop's time over the game's (1 would be as fast as plain SDL).
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <stdexcept>

#include "app/host.h"
#include "game/register_types.h"
#include "render/camera.h"
#include "render/sdl_backend.h"
#include "render/sprite_renderer.h"

namespace {

constexpr int kSprites = 2000;
constexpr int kFrames = 20;
constexpr float kSide = 64;  // pixels: the picture's own size, so both sides blit it unscaled
constexpr const char* kPicture = "heart_full.svg";

using Clock = std::chrono::steady_clock;
std::map<char, double> fastest;  // seconds per kFrames, by side

void record(benchmark::State& state, char side, double seconds) {
    state.SetIterationTime(seconds);
    auto it = fastest.find(side);
    if (it == fastest.end() || seconds < it->second) fastest[side] = seconds;
}

// The sprite i's centre in pixels from the bottom-left of a 1920×1080 screen.
SDL_FPoint place(int i) { return {40.0f + static_cast<float>((i * 37) % 1840), 40.0f + static_cast<float>((i * 53) % 1000)}; }

struct Surface {
    Surface() {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw std::runtime_error(SDL_GetError());
        surface = SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_RGBA32);
        renderer = SDL_CreateSoftwareRenderer(surface);
        if (!renderer) throw std::runtime_error(SDL_GetError());
    }
    ~Surface() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    SDL_Surface* surface;
    SDL_Renderer* renderer;
};

struct Game {
    explicit Game(Surface& s) : host(options(), stepwise::registerGameTypes) {
        std::vector<std::string> errors;
        if (!host.init(errors)) throw std::runtime_error("init failed");
        host.render->setBackend(std::make_unique<sw::SdlBackend>(s.renderer, host.options.assets / "art", host.log));
        sw::SceneObject& cam = host.engine.scene().createObject("Main Camera");
        cam.setTag("MainCamera");
        cam.transform().setLocalPosition({9.6f, 5.4f, -10});
        cam.addComponent<sw::Camera>();
        for (int i = 0; i < kSprites; ++i) {
            sw::SceneObject& o = host.engine.scene().createObject("Sprite");
            o.transform().setLocalPosition({place(i).x / 100, place(i).y / 100, 0});
            auto& r = o.addComponent<sw::SpriteRenderer>();
            r.sprite.file = kPicture;
            r.size = {kSide / 100, kSide / 100};
            r.color = {1, 1, 1, 0.9f};
        }
        host.runFrames(2);
    }
    ~Game() { std::filesystem::remove_all(prefs); }
    sw::HostOptions options() {
        sw::HostOptions o;
        prefs = std::filesystem::temp_directory_path() / ("stepwise-bench-sprites-" + std::to_string(::getpid()));
        o.prefsDir = prefs;
        o.echoLog = false;
        return o;
    }
    std::filesystem::path prefs;
    sw::Host host;
};

Surface* surface = nullptr;
Game* game = nullptr;

void GameSprites(benchmark::State& state) {
    for (auto _ : state) {
        const auto start = Clock::now();
        for (int f = 0; f < kFrames; ++f) {
            game->host.render->invalidate();
            game->host.frame();
        }
        record(state, 'g', std::chrono::duration<double>(Clock::now() - start).count());
    }
}

void PlainSdl(benchmark::State& state) {
    SDL_Renderer* r = surface->renderer;
    const std::string file = (game->host.options.assets / "art" / kPicture).string();
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    SDL_Surface* picture = IMG_LoadSizedSVG_RW(rw, static_cast<int>(kSide), 0);
    SDL_RWclose(rw);
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, picture);
    SDL_FreeSurface(picture);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    for (auto _ : state) {
        const auto start = Clock::now();
        for (int f = 0; f < kFrames; ++f) {
            SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(r, 135, 196, 237, 255);
            SDL_RenderClear(r);
            SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
            for (int i = 0; i < kSprites; ++i) {
                SDL_SetTextureColorMod(t, 255, 255, 255);
                SDL_SetTextureAlphaMod(t, 230);
                const SDL_FRect dst{place(i).x - kSide / 2, 1080 - place(i).y - kSide / 2, kSide, kSide};
                SDL_RenderCopyExF(r, t, nullptr, &dst, 0, nullptr, SDL_FLIP_NONE);
            }
        }
        record(state, 'p', std::chrono::duration<double>(Clock::now() - start).count());
    }
    SDL_DestroyTexture(t);
}

// Alternating, so a change in the machine's load falls on both sides alike.
BENCHMARK(PlainSdl)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(GameSprites)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(PlainSdl)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(GameSprites)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Surface s;
    surface = &s;
    {
        Game g(s);
        game = &g;
        benchmark::RunSpecifiedBenchmarks();
        game = nullptr;
    }
    benchmark::Shutdown();
    if (fastest.count('g') && fastest.count('p'))
        std::printf("sprite throughput ratio: %.3f\n", fastest.at('p') / fastest.at('g'));
    return 0;
}
