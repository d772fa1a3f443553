#include "render/render_system.h"

#include <algorithm>
#include <utility>

#include "core/application.h"
#include "prefs/user_files.h"
#include "render/camera.h"
#include "render/world_drawable.h"
#include "scene/engine.h"
#include "scene/scene.h"

namespace sw {

namespace {
// Only these three fields decide whether the backend is told again, so another one it comes to
// depend on must be compared here too.
bool sameQuality(const QualityLevel& a, const QualityLevel& b) {
    return a.textureScale == b.textureScale && a.antiAliasing == b.antiAliasing && a.particleScale == b.particleScale;
}
}  // namespace

RenderSystem::RenderSystem(Engine& engine, const Screen& screen, std::vector<QualityLevel> levels,
                           std::filesystem::path artDir)
    : engine_(engine), screen_(screen), levels_(std::move(levels)), art_(std::move(artDir)),
      backend_(std::make_unique<NullBackend>()) {}

RenderSystem::~RenderSystem() = default;

void RenderSystem::setBackend(std::unique_ptr<RenderBackend> backend) {
    backend_ = backend ? std::move(backend) : std::make_unique<NullBackend>();
    // Beside the player's files: made art outlives the run, so the next one reads it back.
    if (const UserFiles* files = engine_.service<UserFiles>()) backend_->keepArtIn(files->dir() / "art-cache");
    backend_->finishBeforePresent(finishBeforePresent_);
    shownScene_.reset();
    qualityApplied_ = false;
    redrawDue_ = true;
    held_ = false;
}

void RenderSystem::finishBeforePresent(bool on) {
    finishBeforePresent_ = on;
    backend_->finishBeforePresent(on);
}

const QualityLevel& RenderSystem::quality() const {
    static const QualityLevel kFullQuality;
    const Application* app = engine_.service<Application>();
    const int level = app ? app->qualityLevel() : 0;
    // A level outside the list, or an empty list, falls back to the default level, which is static
    // because a reference to it is returned.
    return level >= 0 && level < static_cast<int>(levels_.size()) ? levels_[level] : kFullQuality;
}

void RenderSystem::buildFrame() {
    frame_.clear();
    Scene& scene = engine_.scene();
    const Camera* camera = Camera::main(scene);
    frame_.clearColor = camera ? camera->backgroundColor : DrawList{}.clearColor;
    std::vector<const WorldDrawable*> drawables;
    if (camera)
        for (const auto& e : scene.listOf<WorldDrawable>())
            if (e.component->isActiveAndEnabled()) drawables.push_back(e.item);
    // Stable: equal orders keep creation order.
    std::stable_sort(drawables.begin(), drawables.end(),
                     [](const WorldDrawable* a, const WorldDrawable* b) { return a->drawOrder() < b->drawOrder(); });
    const WorldView view{camera ? camera->projection() : Projection{}, &art_};
    for (const WorldDrawable* d : drawables)
        if (!d->aboveUi()) d->draw(view, frame_);
    // The UI canvas and what lies under it, then the effects over it, then higher overlays.
    auto overlay = overlays_.begin();
    for (; overlay != overlays_.end() && overlay->first <= 0; ++overlay) overlay->second(frame_);
    for (const WorldDrawable* d : drawables)
        if (d->aboveUi()) d->draw(view, frame_);
    for (; overlay != overlays_.end(); ++overlay) overlay->second(frame_);
    // Every sprite ends up with its number and the name kept beside it, so that the list
    // outlives whatever drew it, and the next frame compares numbers; a command without a
    // picture keeps no name at all (a rect may have pointed at its drawer's empty one).
    for (DrawCommand& c : frame_.mutableCommands()) {
        if (c.picture >= 0) continue;
        if (c.sprite.empty()) {
            c.sprite = PictureName();
            continue;
        }
        c.picture = art_.numberOf(c.sprite);
        c.sprite = art_.fileOf(c.picture);
    }
}

void RenderSystem::addOverlay(std::function<void(DrawList&)> overlay, int layer) {
    // upper_bound places a new overlay after those of equal layer: adding layer 0 to 0, 0, 5 puts
    // it third, so it draws over the earlier two.
    auto at = std::upper_bound(overlays_.begin(), overlays_.end(), layer,
                               [](int l, const auto& entry) { return l < entry.first; });
    overlays_.insert(at, {layer, std::move(overlay)});
}

bool RenderSystem::applyQuality() {
    const QualityLevel& q = quality();
    if (qualityApplied_ && sameQuality(q, applied_)) return false;
    backend_->setQuality(q);
    applied_ = q;
    qualityApplied_ = true;
    return true;
}

// A scene started between frames (the first one) is drawn by the next frame as usual: only a
// frame that built one itself has two jobs.
void RenderSystem::afterLoad() { loadedIn_ = engine_.time().frameCount; }

void RenderSystem::endOfFrame() {
    std::swap(frame_, previous_);
    buildFrame();
    const bool newQuality = applyQuality();
    if (const std::string& scene = engine_.scenes().activeName(); scene != shownScene_) {
        shownScene_ = scene;
        backend_->sceneStarted(scene);
    }
    const bool loaded = std::exchange(loadedIn_, -1) == engine_.time().frameCount;
    // An idle screen draws nothing new: on a phone every redraw is battery.
    if (!newQuality && !redrawDue_ && !backend_->incomplete() && frame_ == previous_) return;
    redrawDue_ = false;
    // A window's frame that built a new scene does not draw it too: the old picture stays one
    // frame longer, held, and the next draws the new one, so that no frame does both.
    if (loaded && backend_->holdsFrames()) {
        held_ = true;
        return;
    }
    present();
}

void RenderSystem::present() {
    held_ = !backend_->present(frame_);
    if (!held_) ++presented_;
}

void RenderSystem::showHeld() {
    // Presents the same frame again, and the backend may hold it once more.
    if (held_ && !backend_->waitingForArt()) present();
}

bool RenderSystem::capture(Image& out, std::string& error) {
    // Applied here as well, so a capture taken before the next endOfFrame already uses the current
    // level.
    applyQuality();
    return backend_->capture(frame_, out, error);
}

bool RenderSystem::saveScreenshot(const std::filesystem::path& file, std::string& error) {
    Image image;
    // If the capture fails, no file is written and error keeps the backend's reason.
    return capture(image, error) && savePng(image, file, error);
}

}  // namespace sw
