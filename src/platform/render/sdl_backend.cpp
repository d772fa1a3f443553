#include "render/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "render/clipped_stretch.h"
#include "render/sdl_art.h"
#include "render/sdl_text.h"

namespace sw {

std::unique_ptr<TextMeasure> fontMeasure(Log& log) { return std::make_unique<SdlText>(nullptr, log); }

namespace {
Uint8 byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }
SDL_Color sdlColor(Color c) { return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)}; }

// The command's rectangle in SDL's pixels, whose y runs down from the top.
SDL_FRect topDown(const DrawCommand& c, float screenHeight) {
    return {c.center.x - c.size.x * 0.5f, screenHeight - c.center.y - c.size.y * 0.5f, c.size.x, c.size.y};
}

void fillRect(SDL_Renderer* r, const DrawCommand& c, float screenHeight) {
    const SDL_Color color = sdlColor(c.color);
    if (c.rotation == 0) {
        const SDL_FRect rect = topDown(c, screenHeight);
        SDL_SetRenderDrawColor(r, color.r, color.g, color.b, color.a);
        SDL_RenderFillRectF(r, &rect);
        return;
    }
    // Turned: two triangles, corners turned in the list's y-up space and then flipped.
    SDL_Vertex v[4];
    const Vec2 corners[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = c.center + rotate({corners[i].x * c.size.x, corners[i].y * c.size.y}, c.rotation);
        v[i] = {{p.x, screenHeight - p.y}, color, {0, 0}};
    }
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(r, nullptr, v, 4, indices, 6);
}
}  // namespace

SdlBackend::SdlBackend(SDL_Renderer* renderer, std::filesystem::path artDir, Log& log)
    : SdlBackend(Offscreen{}, nullptr, renderer, std::move(artDir), log) {
    presents_ = true;
    holds_ = true;
    art_->startWorkersNow();
}

SdlBackend::SdlBackend(Offscreen, SDL_Surface* surface, SDL_Renderer* renderer, std::filesystem::path artDir, Log& log)
    : renderer_(renderer),
      surface_(surface),
      presents_(false),
      holds_(false),
      stretch_(std::make_unique<ClippedStretch>(renderer)),
      art_(std::make_unique<SvgTextures>(renderer, std::move(artDir), log)),
      text_(std::make_unique<SdlText>(renderer, log)) {
    if (stretch_->active()) art_->makeReadable(stretch_->textureFormat());
}

std::unique_ptr<SdlBackend> SdlBackend::offscreen(int width, int height, std::filesystem::path artDir, Log& log,
                                                  std::string& error, bool drawEveryFrame) {
    // Without a display SDL would try an offscreen OpenGL driver; the dummy one is all a
    // software renderer needs. An SDL_VIDEODRIVER set by the caller still wins.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_DEFAULT);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("SDL video: ") + SDL_GetError();
        return nullptr;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!renderer) {
        error = std::string("offscreen renderer: ") + SDL_GetError();
        if (surface) SDL_FreeSurface(surface);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    auto backend = std::unique_ptr<SdlBackend>(new SdlBackend(Offscreen{}, surface, renderer, std::move(artDir), log));
    backend->presents_ = drawEveryFrame;
    return backend;
}

SdlBackend::~SdlBackend() {
    art_.reset();
    stretch_.reset();
    text_.reset();
    if (surface_) {
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

void SdlBackend::setQuality(const QualityLevel& level) { art_->setQuality(level); }
void SdlBackend::keepArtIn(const std::filesystem::path& dir) { art_->useDiskCache(dir); }
void SdlBackend::sceneStarted(const std::string& name) { art_->sceneStarted(name); }
SdlBackend::ArtCounts SdlBackend::artCounts() const { return {art_->rasterised(), art_->waitedFor()}; }
void SdlBackend::waitForArt() { art_->waitForBackground(); }
void SdlBackend::pauseArt(bool paused) { art_->pauseBackground(paused); }

namespace {
// A held frame that still waits after this falls back to making its pictures itself, so a
// picture that never comes can never freeze the game.
constexpr std::uint64_t kLongestHoldMs = 2000;
}  // namespace

bool SdlBackend::mayHold() const {
    return holds_ && (holdingSince_ == 0 || SDL_GetTicks64() - holdingSince_ < kLongestHoldMs);
}

bool SdlBackend::waitingForArt() {
    // A frame that takes pictures in does not draw as well: each stays a short one.
    if (!art_->neededPending()) return false;
    if (!mayHold()) return false;
    // A moment for the next picture, rather than the main thread spinning against the workers.
    art_->awaitNeeded(std::chrono::milliseconds(2));
    art_->takeIn();
    return true;
}

bool SdlBackend::draw(const DrawList& frame, bool mayHold) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    const float height = static_cast<float>(h);
    // The pictures first: those not made yet at their size (a new scene's) are made together
    // (in a window, in the background while the frame is held); those off the screen are made
    // in the background meanwhile, and drawn once they are made (or waited for when they come
    // into view).
    pictures_.clear();
    bool missing = false;
    const auto onScreen = [&](const DrawCommand& c) {
        const float r = 0.5f * std::hypot(c.size.x, c.size.y) + 1;
        return c.center.x + r >= 0 && c.center.x - r <= static_cast<float>(w) && c.center.y + r >= 0 &&
               c.center.y - r <= height;
    };
    for (const DrawCommand& c : frame.commands())
        if (c.kind == DrawCommand::Kind::sprite) {
            pictures_.push_back(art_->find(c.sprite, c.size.x, c.size.y, false, c.picture));
            // Only a picture not made yet asks whether it is in view, so a made one costs nothing more.
            if (!pictures_.back() && onScreen(c)) {
                art_->find(c.sprite, c.size.x, c.size.y, true, c.picture);
                missing = true;
            }
        }
    if (!mayHold) {
        art_->rasteriseNoted();
    } else if (art_->startNoted() && missing) {
        if (holdingSince_ == 0) holdingSince_ = std::max<std::uint64_t>(1, SDL_GetTicks64());
        return false;
    }
    holdingSince_ = 0;
    const SDL_Color clear = sdlColor(frame.clearColor);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, 255);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    if (missing) {
        std::size_t i = 0;
        for (const DrawCommand& c : frame.commands())
            if (c.kind == DrawCommand::Kind::sprite) {
                if (!pictures_[i] && onScreen(c)) pictures_[i] = art_->find(c.sprite, c.size.x, c.size.y, true, c.picture);
                ++i;
            }
    }
    std::size_t picture = 0;
    for (const DrawCommand& c : frame.commands()) {
        switch (c.kind) {
            case DrawCommand::Kind::sprite: {
                const auto& drawn = pictures_[picture++];
                SDL_Texture* t = drawn ? drawn->texture : nullptr;
                const bool opaque = drawn && drawn->opaque;
                if (!t) break;
                const SDL_Color m = sdlColor(c.color);
                // An opaque picture drawn square and whole covers what is below: blending it
                // would only cost (a full-window background most of a software frame).
                const bool cover = opaque && m.a == 255 && c.rotation == 0 && !c.flipX && !c.flipY;
                SDL_SetTextureBlendMode(t, cover ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                SDL_SetTextureColorMod(t, m.r, m.g, m.b);
                SDL_SetTextureAlphaMod(t, m.a);
                const SDL_FRect dst = topDown(c, height);
                if (c.rotation == 0 && !c.flipX && !c.flipY && !bySdl_ && stretch_->draw(t, dst, w, h)) break;
                const int flip = (c.flipX ? SDL_FLIP_HORIZONTAL : 0) | (c.flipY ? SDL_FLIP_VERTICAL : 0);
                // SDL turns clockwise on its y-down screen: the same turn, opposite sign.
                SDL_RenderCopyExF(renderer_, t, nullptr, &dst, -c.rotation, nullptr, static_cast<SDL_RendererFlip>(flip));
                break;
            }
            case DrawCommand::Kind::rect: fillRect(renderer_, c, height); break;
            case DrawCommand::Kind::text: {
                const SDL_FRect box = topDown(c, height);
                text_->draw(c, {box.x, box.y});
                break;
            }
        }
    }
    art_->endFrame();
    text_->endFrame();
    return true;
}

bool SdlBackend::present(const DrawList& frame) {
    if (!presents_) return true;
    if (!draw(frame, mayHold())) return false;
    SDL_RenderPresent(renderer_);
    return true;
}

bool SdlBackend::capture(const DrawList& frame, Image& out, std::string& error) {
    draw(frame, false);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    out.width = w;
    out.height = h;
    out.rgba.assign(static_cast<std::size_t>(w) * h * 4, 0);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), w * 4) != 0) {
        error = std::string("cannot read the frame back: ") + SDL_GetError();
        return false;
    }
    return true;
}

}  // namespace sw
