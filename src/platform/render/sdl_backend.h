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

namespace sw {

class Log;
class ClippedStretch;
class SvgTextures;
struct SvgPicture;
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
    bool capture(const DrawList& frame, Image& out, std::string& error) override;
    void setQuality(const QualityLevel& level) override;
    void keepArtIn(const std::filesystem::path& dir) override;
    void sceneStarted(const std::string& name) override;

    // For tests: pictures rasterised from their SVG so far (on any thread) and pictures a
    // frame had to wait for; and waiting until the background has made and written its share.
    struct ArtCounts {
        int rasterised = 0, waitedFor = 0;
    };
    ArtCounts artCounts() const;
    void waitForArt();
    // For tests: the background takes no new picture while paused (a picture slow to make).
    void pauseArt(bool paused);
    // For tests: pictures reaching past the screen's edge drawn by SDL's own stretch.
    void stretchBySdl() { bySdl_ = true; }

private:
    struct Offscreen {};
    SdlBackend(Offscreen, SDL_Surface* surface, SDL_Renderer* renderer, std::filesystem::path artDir, Log& log);
    // False, with nothing drawn, if `mayHold` and pictures it shows are not made yet.
    bool draw(const DrawList& frame, bool mayHold);
    bool mayHold() const;

    SDL_Renderer* renderer_;
    SDL_Surface* surface_ = nullptr;  // offscreen only; then the renderer is ours too
    bool presents_ = false;
    bool holds_ = false;  // a window's frames wait for no picture
    std::uint64_t holdingSince_ = 0;  // SDL ticks of the first held frame; 0 if none
    bool bySdl_ = false;
    std::unique_ptr<ClippedStretch> stretch_;
    std::unique_ptr<SvgTextures> art_;
    std::vector<std::optional<SvgPicture>> pictures_;  // the frame's sprites' pictures, in order
    std::unique_ptr<SdlText> text_;
};

}  // namespace sw
