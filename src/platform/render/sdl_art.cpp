#include "render/sdl_art.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "app/log.h"

namespace sw {

namespace {
constexpr double kStep = 1.125;
constexpr std::int64_t kKeepFrames = 300;

int stepFor(double scale) { return static_cast<int>(std::ceil(std::log(std::max(scale, 1e-4)) / std::log(kStep) - 1e-6)); }
}  // namespace

SvgTextures::SvgTextures(SDL_Renderer* renderer, std::filesystem::path artDir, Log& log)
    : renderer_(renderer), sizes_(std::move(artDir)), log_(log) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0 && info.max_texture_width > 0 && info.max_texture_height > 0)
        maxTexture_ = std::min(info.max_texture_width, info.max_texture_height);
}

SvgTextures::~SvgTextures() { clear(); }

void SvgTextures::clear() {
    for (auto& [file, p] : pictures_) {
        for (Entry& e : p.entries)
            if (e.texture) SDL_DestroyTexture(e.texture);
        p.entries.clear();
        p.lastWidth = p.lastHeight = -1;
    }
}

void SvgTextures::setQuality(const QualityLevel& level) {
    if (level.textureScale == quality_.textureScale && level.antiAliasing == quality_.antiAliasing) return;
    quality_ = level;
    clear();
}

SDL_Texture* SvgTextures::get(const std::string& file, float drawnWidth, float drawnHeight, bool* opaque) {
    auto found = pictures_.find(file);
    if (found == pictures_.end()) {
        Picture p;
        p.own = sizes_.pixelSize(file);
        if (p.own.x > 0 && p.own.y > 0) p.maxStep = stepFor(maxTexture_ / std::max(p.own.x, p.own.y));
        found = pictures_.emplace(file, std::move(p)).first;
    }
    Picture& p = found->second;
    const Vec2 own = p.own;
    if (own.x <= 0 || own.y <= 0 || drawnWidth <= 0 || drawnHeight <= 0) return nullptr;
    if (drawnWidth != p.lastWidth || drawnHeight != p.lastHeight) {
        // The larger of the two stretches, so a picture stretched one way stays sharp both ways.
        const double scale = std::max(drawnWidth / own.x, drawnHeight / own.y) * std::max(0.05f, quality_.textureScale);
        p.lastStep = std::min(stepFor(scale), p.maxStep);
        p.lastWidth = drawnWidth;
        p.lastHeight = drawnHeight;
    }
    auto it = std::find_if(p.entries.begin(), p.entries.end(), [&](const Entry& e) { return e.step == p.lastStep; });
    if (it == p.entries.end()) {
        p.entries.push_back(rasterise(file, own, p.lastStep));
        it = p.entries.end() - 1;
    }
    it->lastUsed = frame_;
    if (opaque) *opaque = it->opaque;
    return it->texture;
}

namespace {
// Whether every pixel of a 32-bit surface with alpha is fully opaque.
bool allOpaque(SDL_Surface* s) {
    if (s->format->BytesPerPixel != 4 || s->format->Amask == 0) return false;
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return false;
    const Uint32 mask = s->format->Amask;
    bool opaque = true;
    for (int y = 0; y < s->h && opaque; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] & mask) != mask) {
                opaque = false;
                break;
            }
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    return opaque;
}
}  // namespace

SvgTextures::Entry SvgTextures::rasterise(const std::string& file, Vec2 own, int step) {
    const double scale = std::pow(kStep, step);
    // One side only: SDL_image keeps the proportions and fits the smaller stretch otherwise.
    const bool wide = own.x >= own.y;
    const int side = std::clamp(static_cast<int>(std::lround((wide ? own.x : own.y) * scale)), 1, maxTexture_);
    SDL_RWops* rw = SDL_RWFromFile((sizes_.dir() / file).string().c_str(), "rb");
    SDL_Surface* surface = rw ? IMG_LoadSizedSVG_RW(rw, wide ? side : 0, wide ? 0 : side) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!surface) {
        log_.error("Cannot draw the picture '" + file + "': " + SDL_GetError());
        return {step, nullptr, false, frame_};
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, quality_.antiAliasing ? "linear" : "nearest");
    const bool opaque = allOpaque(surface);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
    if (!texture) log_.error("Cannot make a texture of '" + file + "': " + SDL_GetError());
    else SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return {step, texture, opaque, frame_};
}

void SvgTextures::endFrame() {
    ++frame_;
    if (frame_ % 60 != 0) return;
    for (auto& [file, p] : pictures_)
        std::erase_if(p.entries, [this](const Entry& e) {
            if (frame_ - e.lastUsed <= kKeepFrames) return false;
            if (e.texture) SDL_DestroyTexture(e.texture);
            return true;
        });
}

}  // namespace sw
