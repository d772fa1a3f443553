#pragma once
// Private to the SDL backend.
#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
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
    // nothing, and the picture is noted for rasteriseNoted.
    std::optional<SvgPicture> find(const std::string& file, float drawnWidth, float drawnHeight);
    // Makes every noted picture, several at once on worker threads (SDL_image builds surfaces
    // off the main thread; the textures are made on it), so a new scene's art is ready in
    // a fraction of the time one picture after another would take.
    void rasteriseNoted();
    // find, making the picture now if it is not made yet.
    SDL_Texture* get(const std::string& file, float drawnWidth, float drawnHeight, bool* opaque = nullptr);
    // Lets go of textures that have not been drawn for a while.
    void endFrame();

private:
    struct Entry {
        int step = 0;
        SDL_Texture* texture = nullptr;
        bool opaque = false;
        std::int64_t lastUsed = 0;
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
        std::string file;
        Vec2 own;
        int step = 0;
        SDL_Surface* surface = nullptr;
        bool opaque = false;
        std::string error;
        double area() const { return std::pow(1.125, 2.0 * step) * own.x * own.y; }
    };
    void load(Job& job) const;  // on any thread
    Entry finish(Job& job);     // on the main thread
    void clear();

    SDL_Renderer* renderer_;
    ArtSizes sizes_;
    Log& log_;
    QualityLevel quality_;
    int maxTexture_ = 4096;
    std::int64_t frame_ = 0;
    std::unordered_map<std::string, Picture> pictures_;
    std::vector<Job> noted_;
};

}  // namespace sw
