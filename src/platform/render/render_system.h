#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/project.h"
#include "render/art_sizes.h"
#include "render/draw_list.h"
#include "render/render_backend.h"
#include "scene/system.h"

namespace sw {

class Engine;

// Draws the frame at its end: the main camera's background, the world's drawables (sprites,
// particles) by order then creation order, then the overlays up to layer 0 (the UI canvas),
// the drawables that show above the UI, and the higher overlays; then hands the list to the
// backend. A frame whose list is the same as the one on the screen is not drawn again.
class RenderSystem : public System {
public:
    // levels: the project's quality levels; the Application service picks one.
    RenderSystem(Engine& engine, const Screen& screen, std::vector<QualityLevel> levels, std::filesystem::path artDir);
    ~RenderSystem() override;

    void setBackend(std::unique_ptr<RenderBackend> backend);
    // The frame log's timing of presents (see RenderBackend), for this backend and any later one.
    void finishBeforePresent(bool on);
    double lastPresentSeconds() const { return backend_->lastPresentSeconds(); }
    // Overlays draw by layer, then in the order they were added; the UI canvas is on layer 0.
    void addOverlay(std::function<void(DrawList&)> overlay, int layer = 0);

    void afterLoad() override;
    void endOfFrame() override;
    // The screen lost what it showed (uncovered, surface rebuilt): draw the next frame anyway.
    void invalidate() { redrawDue_ = true; }
    // Frames shown since the start: the ones that changed something.
    std::int64_t presentedFrames() const { return presented_; }
    // In a window, a frame whose pictures are still being made is held: not shown, the window
    // keeps the last picture and the game stands still (the host runs no frame logic) until
    // showHeld finds them made and shows it.
    bool holding() const { return held_; }
    void showHeld();
    // Builds the frame's list without presenting it.
    void buildFrame();
    const DrawList& lastFrame() const { return frame_; }
    // Draws the last frame through the backend and reads it back, or writes it as a PNG.
    bool capture(Image& out, std::string& error);
    bool saveScreenshot(const std::filesystem::path& file, std::string& error);

    const QualityLevel& quality() const;
    // A picture's own size in pixels, {0, 0} if it has none.
    Vec2 pictureSize(const std::string& file) { return art_.pixelSize(file); }
    ArtSizes& art() { return art_; }
    const Screen& screen() const { return screen_; }

private:
    bool applyQuality();  // true if the backend got a new level
    void present();

    Engine& engine_;
    const Screen& screen_;
    std::vector<QualityLevel> levels_;
    ArtSizes art_;
    std::unique_ptr<RenderBackend> backend_;
    std::vector<std::pair<int, std::function<void(DrawList&)>>> overlays_;
    DrawList frame_;
    DrawList previous_;
    bool redrawDue_ = true;
    bool finishBeforePresent_ = false;
    std::int64_t loadedIn_ = -1;  // the frame a scene was last built in
    bool held_ = false;
    std::int64_t presented_ = 0;
    QualityLevel applied_;
    bool qualityApplied_ = false;
    std::optional<std::string> shownScene_;  // the scene the backend last heard of
};

}  // namespace sw
