#include "render/clipped_stretch.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace sw {

namespace {

// SDL's nearest sampling: 16.16 steps, the first taken half a step in.
struct Nearest {
    Nearest(int src, int dst) : step((std::uint64_t(src) << 16) / std::uint64_t(dst)) {}
    int at(int i) const { return static_cast<int>((step / 2 + std::uint64_t(i) * step) >> 16); }
    std::uint64_t step;
};

// SDL's bilinear sampling: 16.16 steps from the centre of the first pixel, weights of 7 bits;
// the samples before the first source pixel's centre and past the last one's repeat the edge.
struct Linear {
    Linear(int src, int dst) : src(src) {
        step = static_cast<int>((std::uint32_t(src) << 16) / std::uint32_t(dst));
        start = static_cast<int>((std::int64_t(step) * 0x8000 + 0x8000) >> 16) - 0x8000;
    }
    // The first source pixel, its neighbour's weight (0–128) and whether the neighbour is read.
    struct Sample {
        int index, weight;
    };
    Sample at(int i) const {
        const int fp = start + i * step;
        if (fp < 0) return {0, 0};
        const int index = static_cast<int>(std::uint32_t(fp) >> 16);
        if (index > src - 2) return {src - 2, 128};
        return {index, (fp >> 9) & 127};
    }
    int src, step, start;
};

// One pixel from its four neighbours (a: the upper row, b: the lower; 0 and 1 left to right),
// as SDL's vector code weighs them (SSE2 and NEON alike): down first, kept whole, then across,
// rounded down once at the end. Weights are out of 128.
#if defined(__SSE2__)
inline Uint32 bilinear(const Uint32* a, const Uint32* b, __m128i up, __m128i down, int across) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i top = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(a)), zero);
    const __m128i bottom = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(b)), zero);
    // Both columns, every channel: up × upper + down × lower, in 16 bits.
    const __m128i v = _mm_add_epi16(_mm_mullo_epi16(top, up), _mm_mullo_epi16(bottom, down));
    // Each channel's left and right value side by side, weighed and summed in 32 bits.
    const __m128i pairs = _mm_unpacklo_epi16(v, _mm_srli_si128(v, 8));
    const __m128i weights = _mm_set1_epi32((across << 16) | (128 - across));
    const __m128i sum = _mm_srli_epi32(_mm_madd_epi16(pairs, weights), 14);
    const __m128i packed = _mm_packs_epi32(sum, sum);
    return static_cast<Uint32>(_mm_cvtsi128_si32(_mm_packus_epi16(packed, packed)));
}
#else
inline Uint32 bilinear(const Uint32* a, const Uint32* b, std::uint32_t up, std::uint32_t down, int across) {
    const std::uint32_t left = 128 - static_cast<std::uint32_t>(across);
    Uint32 out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const std::uint32_t v0 = up * ((a[0] >> shift) & 0xff) + down * ((b[0] >> shift) & 0xff);
        const std::uint32_t v1 = up * ((a[1] >> shift) & 0xff) + down * ((b[1] >> shift) & 0xff);
        out |= ((left * v0 + static_cast<std::uint32_t>(across) * v1) >> 14) << shift;
    }
    return out;
}
#endif

}  // namespace

ClippedStretch::ClippedStretch(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) != 0 || !(info.flags & SDL_RENDERER_SOFTWARE)) return;
    // The format SDL_CreateTextureFromSurface picks for a rasterised picture, asked of SDL.
    SDL_Surface* probe = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Texture* made = probe ? SDL_CreateTextureFromSurface(renderer_, probe) : nullptr;
    if (made && SDL_QueryTexture(made, &format_, nullptr, nullptr, nullptr) == 0) active_ = SDL_BYTESPERPIXEL(format_) == 4;
    if (made) SDL_DestroyTexture(made);
    if (probe) SDL_FreeSurface(probe);
}

ClippedStretch::~ClippedStretch() {
    if (scratch_) SDL_DestroyTexture(scratch_);
}

bool ClippedStretch::draw(SDL_Texture* texture, const SDL_FRect& dst, int sw, int sh) {
    if (!active_) return false;
    // The whole pixels SDL's software renderer turns the rectangle into.
    const SDL_Rect r{static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w), static_cast<int>(dst.h)};
    if (r.x >= 0 && r.y >= 0 && r.x + r.w <= sw && r.y + r.h <= sh) return false;  // on the screen
    int tw = 0, th = 0;
    Uint32 format = 0;
    int access = 0;
    if (SDL_QueryTexture(texture, &format, &access, &tw, &th) != 0 || access != SDL_TEXTUREACCESS_STREAMING ||
        format != format_ || tw < 2 || th < 2)
        return false;
    if (r.w == tw && r.h == th) return false;  // not stretched
    const SDL_FRect screen{0, 0, static_cast<float>(sw), static_cast<float>(sh)};
    if (!SDL_HasIntersectionF(&dst, &screen) || r.w <= 0 || r.h <= 0) return true;  // SDL draws nothing
    SDL_Rect seen;
    const SDL_Rect whole{0, 0, sw, sh};
    if (!SDL_IntersectRect(&r, &whole, &seen)) return true;

    if (seen.w > scratchW_ || seen.h > scratchH_) {
        if (scratch_) SDL_DestroyTexture(scratch_);
        scratchW_ = std::max(seen.w, scratchW_);
        scratchH_ = std::max(seen.h, scratchH_);
        scratch_ = SDL_CreateTexture(renderer_, format_, SDL_TEXTUREACCESS_STREAMING, scratchW_, scratchH_);
        if (!scratch_) {
            scratchW_ = scratchH_ = 0;
            return false;
        }
    }
    void* srcPixels = nullptr;
    void* outPixels = nullptr;
    int srcPitch = 0, outPitch = 0;
    const SDL_Rect part{0, 0, seen.w, seen.h};
    if (SDL_LockTexture(texture, nullptr, &srcPixels, &srcPitch) != 0) return false;
    if (SDL_LockTexture(scratch_, &part, &outPixels, &outPitch) != 0) {
        SDL_UnlockTexture(texture);
        return false;
    }
    const auto row = [&](int y) { return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(srcPixels) + std::ptrdiff_t(y) * srcPitch); };
    SDL_ScaleMode mode = SDL_ScaleModeNearest;
    SDL_GetTextureScaleMode(texture, &mode);
    // Row i and column j of the picture as drawn whole; only those on the screen are made.
    const int i0 = seen.y - r.y, j0 = seen.x - r.x;
    if (mode == SDL_ScaleModeNearest) {
        const Nearest across(tw, r.w), down(th, r.h);
        columns_.resize(seen.w);
        for (int j = 0; j < seen.w; ++j) columns_[j] = {across.at(j0 + j), 0};
        for (int i = 0; i < seen.h; ++i) {
            const Uint32* in = row(down.at(i0 + i));
            auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(outPixels) + std::ptrdiff_t(i) * outPitch);
            for (int j = 0; j < seen.w; ++j) out[j] = in[columns_[j].index];
        }
    } else {
        const Linear across(tw, r.w), down(th, r.h);
        columns_.resize(seen.w);
        for (int j = 0; j < seen.w; ++j) {
            const Linear::Sample h = across.at(j0 + j);
            columns_[j] = {h.index, h.weight};
        }
        for (int i = 0; i < seen.h; ++i) {
            const Linear::Sample v = down.at(i0 + i);
            // Past the last row's centre the row itself is taken, not the one beyond it.
            const int top = v.weight == 128 ? th - 1 : v.index;
            const Uint32* a = row(top);
            const Uint32* b = v.weight == 0 || v.weight == 128 ? a : row(v.index + 1);
            const int weight = v.weight == 128 ? 0 : v.weight;
#if defined(__SSE2__)
            const __m128i up = _mm_set1_epi16(static_cast<short>(128 - weight)), down = _mm_set1_epi16(static_cast<short>(weight));
#else
            const std::uint32_t up = 128 - weight, down = weight;
#endif
            auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(outPixels) + std::ptrdiff_t(i) * outPitch);
            for (int j = 0; j < seen.w; ++j) {
                const Column c = columns_[j];
                out[j] = bilinear(a + c.index, b + c.index, up, down, c.weight);
            }
        }
    }
    SDL_UnlockTexture(scratch_);
    SDL_UnlockTexture(texture);
    Uint8 cr = 255, cg = 255, cb = 255, ca = 255;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_GetTextureColorMod(texture, &cr, &cg, &cb);
    SDL_GetTextureAlphaMod(texture, &ca);
    SDL_GetTextureBlendMode(texture, &blend);
    SDL_SetTextureColorMod(scratch_, cr, cg, cb);
    SDL_SetTextureAlphaMod(scratch_, ca);
    SDL_SetTextureBlendMode(scratch_, blend);
    return SDL_RenderCopy(renderer_, scratch_, &part, &seen) == 0;
}

}  // namespace sw
