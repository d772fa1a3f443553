#include "render/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string_view>
#include <tuple>
#include <utility>

#include "render/clipped_stretch.h"
#include "render/sdl_art.h"
#include "render/sdl_text.h"

namespace sw {

struct SdlBackend::Shown {
    std::optional<SvgPicture> whole;
    std::size_t firstTile = 0, tiles = 0;
};

struct SdlBackend::Tile {
    int index;
    SDL_FRect dst;
    SDL_FPoint centre;  // the picture's centre from the tile's corner: what it turns about
    std::optional<SvgPicture> picture;
};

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
    art_->settleNewScenes();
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
void SdlBackend::sceneStarted(const std::string& name) {
    art_->sceneStarted(name);
    sceneShown_ = false;
}
SdlBackend::ArtCounts SdlBackend::artCounts() const {
    const SvgTextures::Memory m = art_->memory();
    return {art_->rasterised(), art_->waitedFor(), m.textures, m.made + m.disk, m.largestSide};
}
void SdlBackend::waitForArt() { art_->waitForBackground(); }
void SdlBackend::pauseArt(bool paused) { art_->pauseBackground(paused); }
void SdlBackend::textureBudget(std::size_t bytes) { art_->setTextureBudget(bytes); }

SdlBackend::Mode SdlBackend::mode() {
    if (!holds_) return Mode::make;
    // Held past its time, the frame is shown with the pictures made so far; frames then hold no
    // more until those still being made are in, so the game never stops twice for them.
    if (holdingSince_ != 0 && SDL_GetTicks64() - holdingSince_ >= holdAtMost_) showingWithout_ = true;
    if (showingWithout_ && !art_->neededPending()) showingWithout_ = false;
    return showingWithout_ ? Mode::show : Mode::hold;
}

bool SdlBackend::waitingForArt() {
    // A frame that takes pictures in does not draw as well: each stays a short one.
    if (!art_->neededPending()) return false;
    if (mode() != Mode::hold) return false;
    // A moment for the next picture, rather than the main thread spinning against the workers.
    art_->awaitNeeded(std::chrono::milliseconds(2));
    art_->takeIn();
    return true;
}

namespace {
// Tiles just off the screen are made in the background too, this share of the screen away at
// most, so a picture scrolling into view is mostly made before it shows.
constexpr float kTileMargin = 0.125f;

// Whether a rectangle (turned about its centre by `rotation`) reaches into the screen grown by
// `margin` pixels on every side.
bool reaches(const SDL_FRect& r, float rotation, float w, float h, float margin) {
    if (rotation == 0)
        return r.x + r.w >= -margin && r.x <= w + margin && r.y + r.h >= -margin && r.y <= h + margin;
    const float cx = r.x + r.w * 0.5f, cy = r.y + r.h * 0.5f, radius = 0.5f * std::hypot(r.w, r.h) + 1;
    return cx + radius >= -margin && cx - radius <= w + margin && cy + radius >= -margin && cy - radius <= h + margin;
}
}  // namespace

void SdlBackend::placeTiles(const DrawCommand& c, const SvgTiling& tiling, float w, float h, bool& missing) {
    const SDL_FRect whole = topDown(c, h);
    const float margin = kTileMargin * std::max(w, h);
    // A tile's edges in screen pixels, from the picture's pixels: neighbours share each edge
    // exactly, on a grid of 1/64 pixel (whole pixels where the renderer cuts to them), so no
    // seam opens between them and none overlaps.
    const float grid = stretch_->active() ? 1.0f : 64.0f;
    const auto edge = [grid](float start, float length, int at, int of) {
        return std::round((start + length * static_cast<float>(at) / static_cast<float>(of)) * grid) / grid;
    };
    const SDL_FPoint centre{whole.x + whole.w * 0.5f, whole.y + whole.h * 0.5f};
    for (int i = 0; i < tiling.count(); ++i) {
        const SDL_Rect r = tiling.rect(i);
        // Mirrored, a tile takes the mirrored place (and is mirrored itself as it is drawn).
        int x0 = r.x, x1 = r.x + r.w, y0 = r.y, y1 = r.y + r.h;
        if (c.flipX) std::tie(x0, x1) = std::pair(tiling.width - x1, tiling.width - x0);
        if (c.flipY) std::tie(y0, y1) = std::pair(tiling.height - y1, tiling.height - y0);
        const float left = edge(whole.x, whole.w, x0, tiling.width), right = edge(whole.x, whole.w, x1, tiling.width);
        const float top = edge(whole.y, whole.h, y0, tiling.height), bottom = edge(whole.y, whole.h, y1, tiling.height);
        Tile t{i, {left, top, right - left, bottom - top}, {centre.x - left, centre.y - top}, std::nullopt};
        // The tile's place turned with the picture, about the picture's centre.
        SDL_FRect turned = t.dst;
        if (c.rotation != 0) {
            const Vec2 mid = rotate({left + t.dst.w * 0.5f - centre.x, centre.y - (top + t.dst.h * 0.5f)}, c.rotation);
            turned.x = centre.x + mid.x - t.dst.w * 0.5f;
            turned.y = centre.y - mid.y - t.dst.h * 0.5f;
        }
        if (reaches(turned, c.rotation, w, h, 0)) {
            t.picture = art_->find(c.sprite, c.size.x, c.size.y, true, c.picture, i);
            if (!t.picture) missing = true;
            tiles_.push_back(t);
        } else if (reaches(turned, c.rotation, w, h, margin)) {
            art_->find(c.sprite, c.size.x, c.size.y, false, c.picture, i);
        }
    }
}

void SdlBackend::drawPicture(const DrawCommand& c, const SvgPicture& drawn, const SDL_FRect& dst, const SDL_FPoint* centre,
                             int w, int h) {
    SDL_Texture* t = drawn.texture;
    if (!t) return;
    const SDL_Color m = sdlColor(c.color);
    // An opaque picture drawn square and whole covers what is below: blending it
    // would only cost (a full-window background most of a software frame).
    const bool cover = drawn.opaque && m.a == 255 && c.rotation == 0 && !c.flipX && !c.flipY;
    SDL_SetTextureBlendMode(t, cover ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(t, m.r, m.g, m.b);
    SDL_SetTextureAlphaMod(t, m.a);
    if (c.rotation == 0 && !c.flipX && !c.flipY && !bySdl_ && stretch_->draw(t, dst, w, h)) return;
    const int flip = (c.flipX ? SDL_FLIP_HORIZONTAL : 0) | (c.flipY ? SDL_FLIP_VERTICAL : 0);
    // SDL turns clockwise on its y-down screen: the same turn, opposite sign.
    SDL_RenderCopyExF(renderer_, t, nullptr, &dst, -c.rotation, centre, static_cast<SDL_RendererFlip>(flip));
}

void SdlBackend::warmUp() {
    warmedUp_ = true;
    // Drawn before the first frame's clear, so none of it shows.
    std::vector<SDL_Texture*> made;
    for (const Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ABGR8888})
        for (const int side : {1, 3})  // a power of two, and not
            for (const SDL_ScaleMode scale : {SDL_ScaleModeNearest, SDL_ScaleModeLinear}) {
                SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, format);
                if (!s) continue;
                SDL_FillRect(s, nullptr, 0);
                SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
                SDL_FreeSurface(s);
                if (!t) continue;
                made.push_back(t);
                SDL_SetTextureScaleMode(t, scale);
                for (const SDL_BlendMode blend : {SDL_BLENDMODE_NONE, SDL_BLENDMODE_BLEND}) {
                    SDL_SetTextureBlendMode(t, blend);
                    const SDL_FRect dst{0, 0, 2, 2};
                    SDL_RenderCopyF(renderer_, t, nullptr, &dst);
                    SDL_RenderCopyExF(renderer_, t, nullptr, &dst, 30, nullptr, SDL_FLIP_NONE);
                }
            }
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    for (const SDL_BlendMode blend : {SDL_BLENDMODE_BLEND, SDL_BLENDMODE_NONE}) {
        SDL_SetRenderDrawBlendMode(renderer_, blend);
        const SDL_FRect rect{0, 0, 2, 2};
        SDL_RenderFillRectF(renderer_, &rect);
        const SDL_Vertex v[3] = {{{0, 0}, {0, 0, 0, 0}, {0, 0}}, {{2, 0}, {0, 0, 0, 0}, {0, 0}}, {{0, 2}, {0, 0, 0, 0}, {0, 0}}};
        SDL_RenderGeometry(renderer_, nullptr, v, 3, nullptr, 0);
    }
    SDL_RenderFlush(renderer_);
    for (SDL_Texture* t : made) SDL_DestroyTexture(t);
}

bool SdlBackend::textsReady(const DrawList& frame) {
    // Once the scene is on the screen no frame waits for a text (a held frame drops the
    // presses on it): later texts are made as they come.
    if (sceneShown_) return true;
    const auto until = SDL_GetPerformanceCounter() +
                       static_cast<std::uint64_t>(textSeconds_ * static_cast<double>(SDL_GetPerformanceFrequency()));
    for (const DrawCommand& c : frame.commands())
        if (c.kind == DrawCommand::Kind::text && !text_->prepare(c, until)) return false;
    return true;
}

bool SdlBackend::draw(const DrawList& frame, Mode mode) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    const float width = static_cast<float>(w), height = static_cast<float>(h);
    // The pictures first: those not made yet at their size (a new scene's) are made together
    // (in a window, in the background while the frame is held); those off the screen are made
    // in the background meanwhile, and drawn once they are made (or waited for when they come
    // into view). A tiled picture asks for the tiles in view, and those near it for later.
    pictures_.clear();
    tiles_.clear();
    bool missing = false;
    for (const DrawCommand& c : frame.commands())
        if (c.kind == DrawCommand::Kind::sprite) {
            const SvgTiling& tiling = art_->tiling(c.sprite, c.size.x, c.size.y, c.picture);
            if (tiling.tiled()) {
                Shown shown{std::nullopt, tiles_.size(), 0};
                placeTiles(c, tiling, width, height, missing);
                shown.tiles = tiles_.size() - shown.firstTile;
                pictures_.push_back(shown);
                continue;
            }
            pictures_.push_back({art_->find(c.sprite, c.size.x, c.size.y, false, c.picture), 0, 0});
            // Only a picture not made yet asks whether it is in view, so a made one costs nothing more.
            if (!pictures_.back().whole && reaches(topDown(c, height), c.rotation, width, height, 0)) {
                art_->find(c.sprite, c.size.x, c.size.y, true, c.picture);
                missing = true;
            }
        }
    if (mode == Mode::make) {
        art_->rasteriseNoted();
    } else {
        const bool picturesPending = art_->startNoted() && missing;
        // Its texts are made meanwhile, while the workers make its pictures.
        const bool textsPending = mode == Mode::hold && !textsReady(frame);
        if (mode == Mode::hold && (picturesPending || textsPending)) {
            if (holdingSince_ == 0) holdingSince_ = std::max<std::uint64_t>(1, SDL_GetTicks64());
            return false;
        }
    }
    holdingSince_ = 0;
    if (holds_ && !warmedUp_) warmUp();
    const SDL_Color clear = sdlColor(frame.clearColor);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, 255);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    incomplete_ = false;
    if (missing) {
        std::size_t i = 0;
        for (const DrawCommand& c : frame.commands())
            if (c.kind == DrawCommand::Kind::sprite) {
                Shown& shown = pictures_[i++];
                if (shown.tiles > 0) {
                    for (std::size_t k = shown.firstTile; k < shown.firstTile + shown.tiles; ++k)
                        if (!tiles_[k].picture) {
                            tiles_[k].picture = art_->find(c.sprite, c.size.x, c.size.y, true, c.picture, tiles_[k].index);
                            incomplete_ = incomplete_ || !tiles_[k].picture;
                        }
                } else if (!shown.whole && reaches(topDown(c, height), c.rotation, width, height, 0)) {
                    shown.whole = art_->find(c.sprite, c.size.x, c.size.y, true, c.picture);
                    incomplete_ = incomplete_ || !shown.whole;
                }
            }
    }
    std::size_t picture = 0;
    for (const DrawCommand& c : frame.commands()) {
        switch (c.kind) {
            case DrawCommand::Kind::sprite: {
                const Shown& shown = pictures_[picture++];
                if (shown.whole) drawPicture(c, *shown.whole, topDown(c, height), nullptr, w, h);
                for (std::size_t k = shown.firstTile; k < shown.firstTile + shown.tiles; ++k)
                    if (const Tile& t = tiles_[k]; t.picture) drawPicture(c, *t.picture, t.dst, &t.centre, w, h);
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

void SdlBackend::finishBeforePresent(bool on) {
    finish_ = on;
    glFinish_ = nullptr;
    // SDL hands its queued commands to the renderer when flushed; OpenGL then draws them when
    // it is told to finish.
    SDL_RendererInfo info;
    if (on && SDL_GetRendererInfo(renderer_, &info) == 0 && std::string_view(info.name).substr(0, 6) == "opengl")
        glFinish_ = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
}

bool SdlBackend::present(const DrawList& frame) {
    if (!presents_) return true;
    if (!draw(frame, mode())) return false;
    sceneShown_ = true;
    if (finish_) {
        SDL_RenderFlush(renderer_);
        if (glFinish_) glFinish_();
    }
    const Uint64 before = SDL_GetPerformanceCounter();
    SDL_RenderPresent(renderer_);
    lastPresent_ = static_cast<double>(SDL_GetPerformanceCounter() - before) / SDL_GetPerformanceFrequency();
    return true;
}

bool SdlBackend::capture(const DrawList& frame, Image& out, std::string& error) {
    draw(frame, Mode::make);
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
