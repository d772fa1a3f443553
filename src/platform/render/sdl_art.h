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
#include "render/art_budget.h"
#include "render/art_cache.h"
#include "render/art_sizes.h"

namespace sw {

class Log;

// A picture as it is drawn: its texture at one size (or one tile of it).
struct SvgPicture {
    SDL_Texture* texture = nullptr;  // nullptr if it cannot be loaded
    bool opaque = false;             // every pixel fully opaque
};

// How a picture is cut at the size it is drawn. One larger than a screen's part is made in
// tiles, each its own texture rasterised from its own part of the SVG: no texture is larger
// than a tile, and only the tiles in view need making.
struct SvgTiling {
    int width = 0, height = 0;  // the whole picture's pixels at this size (tiled only)
    int tile = 0;               // a tile's side in pixels; 0: one texture
    int columns = 1, rows = 1;
    bool tiled() const { return tile > 0; }
    int count() const { return columns * rows; }
    // Tile `index`'s pixels within the whole picture, rows from the top.
    SDL_Rect rect(int index) const;
};

// SVG pictures rasterised by SDL_image at about the size they are drawn, kept by file and
// size step so that a picture drawn at many sizes (a zoom, a pulse) is not rasterised every
// frame; steps are at most 12.5 % apart and always round up, so nothing is magnified.
// Textures and the pixels waiting to become textures or to be written to disk stay within a
// phone's memory: the textures least recently drawn go once they hold more than their share.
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
    // How the picture drawn at this many pixels is cut; not tiled for a picture without a size.
    // `number` is the picture's number from the draw list's ArtSizes, if it has one: the
    // picture is then found without looking its name up.
    const SvgTiling& tiling(const std::string& file, float drawnWidth, float drawnHeight, int number = -1);
    // The texture for a picture drawn at this many pixels (for a tiled one, of its tile
    // `tile`), if it is made (or failed); else nothing, and the picture is noted for
    // rasteriseNoted. A picture not `needed` yet (off the screen) is made in the background.
    std::optional<SvgPicture> find(const std::string& file, float drawnWidth, float drawnHeight, bool needed = true,
                                   int number = -1, int tile = -1);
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
    // In a window: a new scene's first frames take in only the pictures they need (see takeIn);
    // offscreen every frame takes in what is made.
    void settleNewScenes() { settles_ = true; }
    // Waits until a needed picture is made, this long at most.
    void awaitNeeded(std::chrono::milliseconds most);
    // Takes in pictures the background has made, and lets go of the textures least recently
    // drawn once they hold more memory than the budget.
    void endFrame();
    // Takes in what the background has made, the pictures frames need first (endFrame does).
    void takeIn();
    // For tests: textures are let go beyond this many bytes (art::kTextureBudget).
    void setTextureBudget(std::size_t bytes) { textureBudget_ = bytes; }
    // For tests: the background threads take no new picture while paused.
    void pauseBackground(bool paused);

    // Blocks until the background has made every picture handed to it and the disk has
    // taken every write (tests).
    void waitForBackground();
    // Pictures rasterised from their SVG so far, on any thread, and pictures a frame had to
    // wait for (made or taken in while the main thread stood).
    int rasterised() const { return rasterised_; }
    int waitedFor() const { return waitedFor_; }
    // Bytes in textures, in pixels made and not yet in a texture, and waiting for the disk.
    struct Memory {
        std::size_t textures = 0, made = 0, disk = 0;
        int largestSide = 0;  // of any texture made so far
    };
    Memory memory() const;

private:
    // A size: the size steps across and down (the same for a picture made whole, which keeps
    // its shape), and the tile; -1 for a whole picture.
    struct Size {
        int x = 0, y = 0;
        int tile = -1;
        friend bool operator==(const Size&, const Size&) = default;
        friend auto operator<=>(const Size&, const Size&) = default;
    };
    struct Entry {
        Size size;
        SDL_Texture* texture = nullptr;
        bool opaque = false;
        std::int64_t lastUsed = 0;
        std::size_t bytes = 0;
    };
    // One file: its own size, the size it was last drawn at (a sprite mostly keeps its size
    // from frame to frame), and its textures by size.
    struct Picture {
        Vec2 own;
        int maxStep = 0;               // made whole
        int maxStepX = 0, maxStepY = 0;  // tiled
        float lastWidth = -1, lastHeight = -1;
        Size last;                     // tile -1
        SvgTiling lastTiling;
        std::size_t lastEntry = SIZE_MAX;  // the whole entry found last, checked before it is used
        std::vector<Entry> entries;
        const std::string* file = nullptr;  // its key in pictures_
    };
    struct Job {
        Job(std::string f, Vec2 o, Size s, bool n, std::atomic<std::size_t>& made)
            : file(std::move(f)), own(o), size(s), needed(n), made_(made) {}
        ~Job() {
            freeSurface();
            if (texture) SDL_DestroyTexture(texture);  // only ever held on the main thread
        }
        Job(const Job&) = delete;
        Job& operator=(const Job&) = delete;
        double area() const;
        SvgTiling tiling() const;  // of the whole picture, for a tile
        void holdSurface(SDL_Surface* s);  // counted against the made pixels' share
        void freeSurface();

        std::string file;
        Vec2 own;
        Size size;
        bool needed = true;
        SDL_Surface* surface = nullptr;
        std::shared_ptr<SDL_Surface> owner;  // of `surface`; the disk's writer may share it
        std::size_t surfaceBytes = 0;
        bool opaque = false;
        std::string error;
        std::string cacheProblem;  // a cache file that could not be used, for the log
        SDL_Texture* texture = nullptr;  // being filled, on the main thread
        int uploadedRows = 0;
        enum class State { queued, taken, done };
        State state = State::queued;  // background jobs only, under backgroundMutex_
        std::atomic<std::size_t>& made_;
    };
    using JobPtr = std::shared_ptr<Job>;
    void load(Job& job);        // on any thread
    Entry finish(Job& job);     // on the main thread
    bool upload(Job& job, int rows);  // a band more of a readable texture; true once whole
    void adopt(Job& job);       // finish, into its picture's textures
    void loadAll(std::vector<JobPtr>& jobs);
    void startBackground(std::vector<JobPtr> jobs, bool smallestFirst);
    void startWorkers(unsigned count);  // at least this many background threads
    JobPtr newJob(const std::string& file, Vec2 own, Size size, bool needed);
    void evict();  // textures past the budget, least recently drawn first
    Size sizeFor(Picture& p, float drawnWidth, float drawnHeight);  // sets p.last and p.lastTiling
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
    int maxTexture_ = art::kLargestTexture;
    Uint32 readable_ = 0;  // the format of streaming textures; 0: made by SDL as it likes
    std::int64_t frame_ = 0;
    bool settles_ = false;
    std::int64_t settledAt_ = 0;  // the frame from which pictures made ahead are taken in again
    std::unordered_map<std::string, Picture> pictures_;
    std::vector<Picture*> numbered_;  // by the draw list's numbers; a number's file is checked
    std::vector<JobPtr> noted_;
    std::size_t bytes_ = 0;  // in textures
    std::size_t textureBudget_ = art::kTextureBudget;
    int largestSide_ = 0;
    std::atomic<std::size_t> made_{0};  // pixels of surfaces made and not yet let go

    // Pictures made ahead of need, off the main thread; inFlight_ is the main thread's list.
    std::vector<JobPtr> inFlight_;
    std::mutex backgroundMutex_;
    std::condition_variable backgroundWork_, backgroundDone_;
    std::deque<JobPtr> backgroundQueue_;
    bool stopping_ = false;
    bool paused_ = false;
    int busyWorkers_ = 0;
    std::size_t making_ = 0;  // bytes the busy workers' pictures will hold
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
    std::set<std::pair<std::string, Size>> recorded_;
    ArtDiskCache::Plan recordOrder_;  // as first drawn
    std::mutex diskMutex_;
    std::condition_variable diskWork_, diskIdle_;
    bool diskBusy_ = false;
    std::deque<std::pair<std::function<void()>, std::size_t>> diskQueue_;
    std::size_t diskQueuedBytes_ = 0;
    bool diskStopping_ = false;
    std::vector<std::string> diskProblems_;  // for the main thread to log
    bool pictureProblemTold_ = false;        // one picture that cannot be kept is told; the rest alike are not
    bool planProblemTold_ = false;           // so is the list of scenes
    std::thread diskThread_;
};

}  // namespace sw
