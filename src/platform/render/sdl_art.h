#pragma once
// Private to the SDL backend.
#include <SDL.h>

#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "data/project.h"
#include "render/art_sizes.h"

namespace sw {

class Log;

// A picture as it is drawn: its texture at one size.
struct SvgPicture {
    SDL_Texture* texture = nullptr;  // nullptr if it cannot be loaded
    bool opaque = false;             // every pixel fully opaque
};

// SVG pictures rasterised by SDL_image at about the size they are drawn, kept by file and
// size step so that a picture drawn at many sizes (a zoom, a pulse) is not rasterised every
// frame; steps are at most 12.5 % apart and always round up, so nothing is magnified.
class SvgTextures {
public:
    SvgTextures(SDL_Renderer* renderer, std::filesystem::path artDir, Log& log);
    ~SvgTextures();
    SvgTextures(const SvgTextures&) = delete;
    SvgTextures& operator=(const SvgTextures&) = delete;

    void setQuality(const QualityLevel& level);
    // The texture for a picture drawn at this many pixels, if it is made (or failed); else
    // nothing, and the picture is noted for rasteriseNoted. A picture not `needed` yet (off
    // the screen) is made in the background instead.
    std::optional<SvgPicture> find(const std::string& file, float drawnWidth, float drawnHeight, bool needed = true);
    // Makes every noted picture that is needed now, several at once on worker threads
    // (SDL_image builds surfaces off the main thread; the textures are made on it), so a new
    // scene's art is ready in a fraction of the time one picture after another would take;
    // hands the others to the background workers.
    void rasteriseNoted();
    // find, making the picture now if it is not made yet.
    SDL_Texture* get(const std::string& file, float drawnWidth, float drawnHeight, bool* opaque = nullptr);
    // Takes in pictures the background has made, and lets go of the textures least recently
    // drawn once they hold more memory than the budget.
    void endFrame();

private:
    struct Entry {
        int step = 0;
        SDL_Texture* texture = nullptr;
        bool opaque = false;
        std::int64_t lastUsed = 0;
        std::size_t bytes = 0;
    };
    // One file: its own size, the step of the size it was last drawn at (a sprite mostly keeps
    // its size from frame to frame), and its textures by step.
    struct Picture {
        Vec2 own;
        int maxStep = 0;
        float lastWidth = -1, lastHeight = -1;
        int lastStep = 0;
        std::vector<Entry> entries;
    };
    struct Job {
        Job(std::string f, Vec2 o, int s, bool n) : file(std::move(f)), own(o), step(s), needed(n) {}
        ~Job() {
            if (surface) SDL_FreeSurface(surface);
        }
        Job(const Job&) = delete;
        Job& operator=(const Job&) = delete;
        double area() const { return std::pow(1.125, 2.0 * step) * own.x * own.y; }

        std::string file;
        Vec2 own;
        int step = 0;
        bool needed = true;
        SDL_Surface* surface = nullptr;
        bool opaque = false;
        std::string error;
        enum class State { queued, taken, done };
        State state = State::queued;  // background jobs only, under backgroundMutex_
    };
    using JobPtr = std::shared_ptr<Job>;
    void load(Job& job) const;  // on any thread
    Entry finish(Job& job);     // on the main thread
    void adopt(Job& job);       // finish, into its picture's textures
    void loadAll(std::vector<JobPtr>& jobs);
    void startBackground(std::vector<JobPtr> jobs);
    void backgroundWorker();
    void clear();

    SDL_Renderer* renderer_;
    ArtSizes sizes_;
    Log& log_;
    QualityLevel quality_;
    int maxTexture_ = 4096;
    std::int64_t frame_ = 0;
    std::unordered_map<std::string, Picture> pictures_;
    std::vector<JobPtr> noted_;
    std::size_t bytes_ = 0;  // in textures

    // Pictures made ahead of need, off the main thread; inFlight_ is the main thread's list.
    std::vector<JobPtr> inFlight_;
    std::mutex backgroundMutex_;
    std::condition_variable backgroundWork_, backgroundDone_;
    std::deque<JobPtr> backgroundQueue_;
    bool stopping_ = false;
    std::vector<std::thread> backgroundThreads_;
};

}  // namespace sw
