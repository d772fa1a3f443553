#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "render/render_backend.h"
#include "render/text_layout.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_FRect;
struct SDL_FPoint;

namespace sw {

class Log;
class ClippedStretch;
class SvgTextures;
struct SvgPicture;
struct SvgTiling;
class SdlText;

// The game's own font as a measure, for laying text out without drawing it (layout checks).
std::unique_ptr<TextMeasure> fontMeasure(Log& log);

// Draws the frame with an SDL_Renderer: pictures from SVG, filled rectangles, text.
// In a window it draws and presents every frame; offscreen (the software renderer on a
// surface) it draws only when a screenshot is asked for, so headless runs stay cheap.
// In a window no frame waits for its art: a frame whose on-screen pictures are not all made
// is not presented (the window keeps the last one) while they are made in the background.
// Offscreen a frame makes its pictures before it draws, so every headless run is the same.
class SdlBackend : public RenderBackend {
public:
    // A window's renderer; the window keeps ownership.
    SdlBackend(SDL_Renderer* renderer, std::filesystem::path artDir, Log& log);
    // An offscreen surface of this size in pixels; nullptr with the reason. `drawEveryFrame`
    // draws each presented frame as a window would (to measure it), not only for screenshots.
    static std::unique_ptr<SdlBackend> offscreen(int width, int height, std::filesystem::path artDir, Log& log,
                                                 std::string& error, bool drawEveryFrame = false);
    ~SdlBackend() override;

    bool present(const DrawList& frame) override;
    bool waitingForArt() override;
    bool incomplete() const override { return incomplete_; }
    bool holdsFrames() const override { return holds_; }
    bool capture(const DrawList& frame, Image& out, std::string& error) override;
    void setQuality(const QualityLevel& level) override;
    void keepArtIn(const std::filesystem::path& dir) override;
    void sceneStarted(const std::string& name) override;
    void finishBeforePresent(bool on) override;
    double lastPresentSeconds() const override { return lastPresent_; }

    // For tests and benchmarks: pictures (or tiles) rasterised from their SVG so far (on any
    // thread) and pictures a frame had to wait for, the bytes in textures now and the largest
    // texture's side so far; and waiting until the background has made and written its share.
    struct ArtCounts {
        int rasterised = 0, waitedFor = 0;
        std::size_t textureBytes = 0, heldBytes = 0;  // held: made, not in a texture yet, or for the disk
        int largestSide = 0;
    };
    ArtCounts artCounts() const;
    void waitForArt();
    // For tests: the background takes no new picture while paused (a picture slow to make).
    void pauseArt(bool paused);
    // For tests: textures are let go beyond this many bytes.
    void textureBudget(std::size_t bytes);
    // For tests: how long a frame may be held for its pictures (50 ms).
    void holdAtMost(std::uint64_t ms) { holdAtMost_ = ms; }
    // For tests: pictures reaching past the screen's edge drawn by SDL's own stretch.
    void stretchBySdl() { bySdl_ = true; }
    // For tests: how long a frame may spend on a new scene's texts (3 ms).
    void textTimeAFrame(double seconds) { textSeconds_ = seconds; }

private:
    struct Offscreen {};
    SdlBackend(Offscreen, SDL_Surface* surface, SDL_Renderer* renderer, std::filesystem::path artDir, Log& log);
    // How a frame meets pictures not made yet: makes them before drawing (offscreen), is held
    // unshown while the workers make them, or is shown without them.
    enum class Mode { make, hold, show };
    // False, with nothing drawn, if it holds and pictures it shows are not made yet.
    bool draw(const DrawList& frame, Mode mode);
    // A tiled picture's tiles in view, into tiles_; those near the screen are asked for later.
    void placeTiles(const DrawCommand& c, const SvgTiling& tiling, float width, float height, bool& missing);
    void drawPicture(const DrawCommand& c, const SvgPicture& picture, const SDL_FRect& dst, const SDL_FPoint* centre,
                     int width, int height);
    Mode mode();
    // Before the scene's first picture: its texts are made, a few milliseconds a frame; true once
    // all the frame's are.
    bool textsReady(const DrawList& frame);
    // A driver makes a shader the first time a kind of draw meets a kind of texture (Mesa's
    // software one: milliseconds each), which a scene change would pay for in its first frame;
    // the window's first frame draws each kind once, before its clear.
    void warmUp();

    SDL_Renderer* renderer_;
    SDL_Surface* surface_ = nullptr;  // offscreen only; then the renderer is ours too
    bool presents_ = false;
    bool holds_ = false;  // a window's frames wait for no picture
    std::uint64_t holdingSince_ = 0;  // SDL ticks of the first held frame; 0 if none
    // A frame is held this long at most: a new scene's first picture comes within a tenth of a
    // second, and a picture that never comes cannot freeze the game.
    std::uint64_t holdAtMost_ = 50;
    bool showingWithout_ = false;
    bool sceneShown_ = false;  // the scene's first frame has been presented
    bool warmedUp_ = false;  // the driver's shaders for every kind of draw are made
    // A new scene's texts are laid out and rendered this long a frame at most while its first
    // frame is held: a menu's labels take several milliseconds, too many beside its drawing.
    double textSeconds_ = 0.003;
    bool incomplete_ = false;  // the frame last drawn lacks pictures in view
    bool bySdl_ = false;
    bool finish_ = false;
    void (*glFinish_)() = nullptr;  // with finish_, for an OpenGL renderer
    double lastPresent_ = 0;
    std::unique_ptr<ClippedStretch> stretch_;
    std::unique_ptr<SvgTextures> art_;
    // The frame's sprites' pictures, in order: whole, or a run of tiles_.
    struct Shown;
    struct Tile;
    std::vector<Shown> pictures_;
    std::vector<Tile> tiles_;
    std::unique_ptr<SdlText> text_;
};

}  // namespace sw
