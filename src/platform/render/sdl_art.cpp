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
    for (auto& [key, e] : entries_)
        if (e.texture) SDL_DestroyTexture(e.texture);
    entries_.clear();
}

void SvgTextures::setQuality(const QualityLevel& level) {
    if (level.textureScale == quality_.textureScale && level.antiAliasing == quality_.antiAliasing) return;
    quality_ = level;
    clear();
}

SDL_Texture* SvgTextures::get(const std::string& file, float drawnWidth, float drawnHeight) {
    const Vec2 own = sizes_.pixelSize(file);
    if (own.x <= 0 || own.y <= 0 || drawnWidth <= 0 || drawnHeight <= 0) return nullptr;
    // The larger of the two stretches, so a picture stretched one way stays sharp both ways.
    const double scale = std::max(drawnWidth / own.x, drawnHeight / own.y) * std::max(0.05f, quality_.textureScale);
    const int step = std::min(stepFor(scale), stepFor(maxTexture_ / std::max(own.x, own.y)));
    const std::string key = file + '@' + std::to_string(step);
    auto it = entries_.find(key);
    if (it == entries_.end()) it = entries_.emplace(key, Entry{rasterise(file, own, step), 0}).first;
    it->second.lastUsed = frame_;
    return it->second.texture;
}

SDL_Texture* SvgTextures::rasterise(const std::string& file, Vec2 own, int step) {
    const double scale = std::pow(kStep, step);
    // One side only: SDL_image keeps the proportions and fits the smaller stretch otherwise.
    const bool wide = own.x >= own.y;
    const int side = std::clamp(static_cast<int>(std::lround((wide ? own.x : own.y) * scale)), 1, maxTexture_);
    SDL_RWops* rw = SDL_RWFromFile((sizes_.dir() / file).string().c_str(), "rb");
    SDL_Surface* surface = rw ? IMG_LoadSizedSVG_RW(rw, wide ? side : 0, wide ? 0 : side) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!surface) {
        log_.error("Cannot draw the picture '" + file + "': " + SDL_GetError());
        return nullptr;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, quality_.antiAliasing ? "linear" : "nearest");
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
    if (!texture) log_.error("Cannot make a texture of '" + file + "': " + SDL_GetError());
    else SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return texture;
}

void SvgTextures::endFrame() {
    ++frame_;
    if (frame_ % 60 != 0) return;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace sw
