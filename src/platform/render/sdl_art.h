#pragma once
// Private to the SDL backend.
#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <condition_variable>
#include <cstdint>
#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "data/project.h"
#include "render/art_cache.h"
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
    // Textures are made streaming in this format, so their pixels can be read while drawing
    // (the software renderer only: elsewhere a streaming texture keeps a second copy).
    void makeReadable(Uint32 format) { readable_ = format; }
    // Pictures are kept in this folder between runs, and read back from it rather than
    // rasterised again; so are the pictures each scene's first frames drew. The first folder
    // given is kept.
    void useDiskCache(const std::filesystem::path& dir);
    // A new scene is on the screen: what its first frames draw is noted for the next time,
    // and the pictures the other scenes drew first (in this run or an earlier one) are made
    // in the background meanwhile, so that a change into one of them has its art ready.
    void sceneStarted(const std::string& name);
    // The texture for a picture drawn at this many pixels, if it is made (or failed); else
    // nothing, and the picture is noted for rasteriseNoted. A picture not `needed` yet (off
    // the screen) is made in the background instead.
    // `number` is the picture's number from the draw list's ArtSizes, if it has one: the
    // picture is then found without looking its name up.
    std::optional<SvgPicture> find(const std::string& file, float drawnWidth, float drawnHeight, bool needed = true,
                                   int number = -1);
    // Makes every noted picture that is needed now, several at once on worker threads
    // (SDL_image builds surfaces off the main thread; the textures are made on it), so a new
    // scene's art is ready in a fraction of the time one picture after another would take;
    // hands the others to the background workers.
    void rasteriseNoted();
    // In a window no frame waits for its art: the noted pictures needed now go to the
    // background threads ahead of those made for later, and nothing is waited for. True while
    // a picture a frame needed is still being made or filled into its texture.
    bool startNoted();
    bool neededPending() const;
    // The threads startNoted hands pictures to, started now rather than beside the first
    // frame: a thread started while another loads a library waits for the loader.
    void startWorkersNow();
    // Waits until a needed picture is made, this long at most.
    void awaitNeeded(std::chrono::milliseconds most);
    // find, making the picture now if it is not made yet.
    SDL_Texture* get(const std::string& file, float drawnWidth, float drawnHeight, bool* opaque = nullptr);
    // Takes in pictures the background has made, and lets go of the textures least recently
    // drawn once they hold more memory than the budget.
    void endFrame();
    // Takes in what the background has made, the pictures frames need first (endFrame does).
    void takeIn();
    // For tests: the background threads take no new picture while paused.
    void pauseBackground(bool paused);

    // Blocks until the background has made every picture handed to it and the disk has
    // taken every write (tests).
    void waitForBackground();
    // Pictures rasterised from their SVG so far, on any thread, and pictures a frame had to
    // wait for (made or taken in while the main thread stood).
    int rasterised() const { return rasterised_; }
    int waitedFor() const { return waitedFor_; }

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
        std::size_t lastEntry = SIZE_MAX;  // the entry found last, checked before it is used
        std::vector<Entry> entries;
        const std::string* file = nullptr;  // its key in pictures_
    };
    struct Job {
        Job(std::string f, Vec2 o, int s, bool n) : file(std::move(f)), own(o), step(s), needed(n) {}
        ~Job() {
            if (surface) SDL_FreeSurface(surface);
            if (texture) SDL_DestroyTexture(texture);  // only ever held on the main thread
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
        std::string cacheProblem;  // a cache file that could not be used, for the log
        SDL_Texture* texture = nullptr;  // being filled, on the main thread
        int uploadedRows = 0;
        enum class State { queued, taken, done };
        State state = State::queued;  // background jobs only, under backgroundMutex_
    };
    using JobPtr = std::shared_ptr<Job>;
    void load(Job& job);        // on any thread
    Entry finish(Job& job);     // on the main thread
    bool upload(Job& job, int rows);  // a band more of a readable texture; true once whole
    void adopt(Job& job);       // finish, into its picture's textures
    void loadAll(std::vector<JobPtr>& jobs);
    void startBackground(std::vector<JobPtr> jobs, bool smallestFirst);
    void startWorkers(unsigned count);  // at least this many background threads
    void evict();  // textures past the budget, least recently drawn first
    void backgroundWorker();
    void clear();
    Picture& picture(const std::string& file);
    Picture& picture(const std::string& file, int number);
    std::string setting() const;  // the screen and quality a scene's plan holds for
    void savePlan();
    void prefetch();
    void diskWriter();
    void toDisk(std::function<void()> write, std::size_t bytes);

    SDL_Renderer* renderer_;
    ArtSizes sizes_;
    Log& log_;
    QualityLevel quality_;
    int maxTexture_ = 4096;
    Uint32 readable_ = 0;  // the format of streaming textures; 0: made by SDL as it likes
    std::int64_t frame_ = 0;
    std::unordered_map<std::string, Picture> pictures_;
    std::vector<Picture*> numbered_;  // by the draw list's numbers; a number's file is checked
    std::vector<JobPtr> noted_;
    std::size_t bytes_ = 0;  // in textures

    // Pictures made ahead of need, off the main thread; inFlight_ is the main thread's list.
    std::vector<JobPtr> inFlight_;
    std::mutex backgroundMutex_;
    std::condition_variable backgroundWork_, backgroundDone_;
    std::deque<JobPtr> backgroundQueue_;
    bool stopping_ = false;
    bool paused_ = false;
    int busyWorkers_ = 0;
    std::vector<std::thread> backgroundThreads_;
    mutable std::atomic<int> rasterised_{0};
    int waitedFor_ = 0;

    // The disk: pictures and plans are written on a thread of their own, the pixels copied,
    // so that no picture waits for the disk; writes beyond a few pictures are dropped.
    std::unique_ptr<ArtDiskCache> disk_;
    std::map<std::string, ArtDiskCache::Plan> plans_;  // by scene, for this screen and quality
    std::string plansSetting_;
    std::string scene_;
    int recordFrames_ = 0;
    std::set<std::pair<std::string, int>> recorded_;
    ArtDiskCache::Plan recordOrder_;  // as first drawn
    std::mutex diskMutex_;
    std::condition_variable diskWork_, diskIdle_;
    bool diskBusy_ = false;
    std::deque<std::pair<std::function<void()>, std::size_t>> diskQueue_;
    std::size_t diskQueuedBytes_ = 0;
    bool diskStopping_ = false;
    std::vector<std::string> diskProblems_;  // for the main thread to log
    bool pictureProblemTold_ = false;        // one picture that cannot be kept is told; the rest alike are not
    std::thread diskThread_;
};

}  // namespace sw
