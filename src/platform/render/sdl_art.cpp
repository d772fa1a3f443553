#include "render/sdl_art.h"

#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

#include "app/log.h"
#include "files/asset_files.h"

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
    noted_.clear();
}

void SvgTextures::setQuality(const QualityLevel& level) {
    if (level.textureScale == quality_.textureScale && level.antiAliasing == quality_.antiAliasing) return;
    quality_ = level;
    clear();
}

std::optional<SvgPicture> SvgTextures::find(const std::string& file, float drawnWidth, float drawnHeight) {
    auto found = pictures_.find(file);
    if (found == pictures_.end()) {
        Picture p;
        p.own = sizes_.pixelSize(file);
        if (p.own.x > 0 && p.own.y > 0) p.maxStep = stepFor(maxTexture_ / std::max(p.own.x, p.own.y));
        found = pictures_.emplace(file, std::move(p)).first;
    }
    Picture& p = found->second;
    const Vec2 own = p.own;
    if (own.x <= 0 || own.y <= 0 || drawnWidth <= 0 || drawnHeight <= 0) return SvgPicture{};
    if (drawnWidth != p.lastWidth || drawnHeight != p.lastHeight) {
        // The larger of the two stretches, so a picture stretched one way stays sharp both ways.
        const double scale = std::max(drawnWidth / own.x, drawnHeight / own.y) * std::max(0.05f, quality_.textureScale);
        p.lastStep = std::min(stepFor(scale), p.maxStep);
        p.lastWidth = drawnWidth;
        p.lastHeight = drawnHeight;
    }
    const int step = p.lastStep;
    auto it = std::find_if(p.entries.begin(), p.entries.end(), [step](const Entry& e) { return e.step == step; });
    if (it == p.entries.end()) {
        if (std::none_of(noted_.begin(), noted_.end(), [&](const Job& j) { return j.step == step && j.file == file; }))
            noted_.push_back({file, own, step, nullptr, false, {}});
        return std::nullopt;
    }
    it->lastUsed = frame_;
    return SvgPicture{it->texture, it->opaque};
}

SDL_Texture* SvgTextures::get(const std::string& file, float drawnWidth, float drawnHeight, bool* opaque) {
    std::optional<SvgPicture> d = find(file, drawnWidth, drawnHeight);
    if (!d) {
        rasteriseNoted();
        d = find(file, drawnWidth, drawnHeight);
    }
    if (opaque) *opaque = d && d->opaque;
    return d ? d->texture : nullptr;
}

void SvgTextures::rasteriseNoted() {
    if (noted_.empty()) return;
    std::vector<Job> jobs;
    jobs.swap(noted_);
    // Largest first, so the longest picture does not start last and keep the rest waiting.
    std::stable_sort(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) { return a.area() > b.area(); });
    const unsigned threads = std::min<unsigned>(static_cast<unsigned>(jobs.size()),
                                                std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    if (threads <= 1) {
        for (Job& j : jobs) {
            load(j);
            pictures_[j.file].entries.push_back(finish(j));
        }
        return;
    }
    // The main thread makes each texture as soon as its surface is ready, while the workers
    // go on with the rest.
    std::vector<std::atomic<bool>> ready(jobs.size());
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t)
        workers.emplace_back([&] {
            for (std::size_t i; (i = next++) < jobs.size();) {
                load(jobs[i]);
                ready[i].store(true, std::memory_order_release);
                ready[i].notify_one();
            }
        });
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        ready[i].wait(false, std::memory_order_acquire);
        pictures_[jobs[i].file].entries.push_back(finish(jobs[i]));
    }
    for (std::thread& w : workers) w.join();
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

void SvgTextures::load(Job& job) const {
    const double scale = std::pow(kStep, job.step);
    // One side only: SDL_image keeps the proportions and fits the smaller stretch otherwise.
    const bool wide = job.own.x >= job.own.y;
    const int side = std::clamp(static_cast<int>(std::lround((wide ? job.own.x : job.own.y) * scale)), 1, maxTexture_);
    std::string bytes;
    if (!AssetFiles(sizes_.dir()).read(job.file, bytes, job.error)) {
        job.surface = nullptr;
        return;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    job.surface = rw ? IMG_LoadSizedSVG_RW(rw, wide ? side : 0, wide ? 0 : side) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!job.surface) job.error = SDL_GetError();
    else job.opaque = allOpaque(job.surface);
}

SvgTextures::Entry SvgTextures::finish(Job& job) {
    if (!job.surface) {
        log_.error("Cannot draw the picture '" + job.file + "': " + job.error);
        return {job.step, nullptr, false, frame_};
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, quality_.antiAliasing ? "linear" : "nearest");
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, job.surface);
    SDL_FreeSurface(job.surface);
    job.surface = nullptr;
    if (!texture) log_.error("Cannot make a texture of '" + job.file + "': " + SDL_GetError());
    else SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return {job.step, texture, job.opaque, frame_};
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
