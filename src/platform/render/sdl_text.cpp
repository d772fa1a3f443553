/*
 * Draws text commands as tinted textures and answers the layout's questions about font sizes. Both
 * draw and prepare take a command's placed stretches from layout, then fetch a texture for each
 * from rendered; the measuring methods that layout relies on share the same fonts. Layouts and
 * textures are stamped with the current frame number, and endFrame advances it and drops what has
 * gone unused. Fonts stay open until destruction.
 */
#include "render/sdl_text.h"

#include <algorithm>
#include <cmath>

#include "core/log.h"

namespace sw {

namespace {
constexpr const char* kFontDir = "/usr/share/fonts/truetype/dejavu/";
constexpr const char* kFaces[4] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf",
                                   "DejaVuSans-BoldOblique.ttf"};
constexpr std::int64_t kKeepFrames = 120;

// An index into kFaces: bold adds 1 and italic 2, so bold italic is 3.
int faceOf(const TextRun& r) { return (r.bold ? 1 : 0) + (r.italic ? 2 : 0); }
int pixelSize(const TextRun& r) { return std::clamp(static_cast<int>(std::lround(r.size)), 1, 1000); }
Uint8 byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }
}  // namespace

SdlText::SdlText(SDL_Renderer* renderer, Log& log) : renderer_(renderer), log_(log) {
    ready_ = TTF_Init() == 0;
    if (!ready_) log_.error(std::string("Text cannot be drawn: ") + TTF_GetError());
}

// The renderer must still exist here, because the cached textures belong to it. Fonts are closed
// before TTF_Quit, which ends the library they depend on.
SdlText::~SdlText() {
    for (auto& [key, r] : cache_) SDL_DestroyTexture(r.texture);
    for (auto& [key, f] : fonts_)
        if (f) TTF_CloseFont(f);
    if (ready_) TTF_Quit();
}

TTF_Font* SdlText::font(const TextRun& style) {
    if (!ready_) return nullptr;
    // The face is 0 to 3, so no two pairs of size and face share a key: 20 pixels bold gives 20 *
    // 4 + 1 = 81.
    const int key = pixelSize(style) * 4 + faceOf(style);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    const std::string path = std::string(kFontDir) + kFaces[faceOf(style)];
    TTF_Font* f = TTF_OpenFont(path.c_str(), pixelSize(style));
    if (!f) log_.error("Cannot open the font " + path + ": " + TTF_GetError());
    // A failed open is stored as null, so it is logged once for this key and not tried again.
    return fonts_[key] = f;
}

float SdlText::width(const TextRun& style, const std::string& text) {
    int w = 0, h = 0;
    if (TTF_Font* f = font(style); f && !text.empty()) TTF_SizeUTF8(f, text.c_str(), &w, &h);
    return static_cast<float>(w);
}

float SdlText::ascent(const TextRun& style) {
    TTF_Font* f = font(style);
    return f ? static_cast<float>(TTF_FontAscent(f)) : style.size;
}

float SdlText::lineHeight(const TextRun& style) {
    TTF_Font* f = font(style);
    return f ? static_cast<float>(TTF_FontLineSkip(f)) : style.size;
}

// The pointer stays good until endFrame drops the entry, since adding to the map moves no element.
// Null means no font or a failed render; that is not cached, so the next call tries again.
SdlText::Rendered* SdlText::rendered(const TextRun& style, const std::string& text) {
    const std::string key = std::to_string(pixelSize(style) * 4 + faceOf(style)) + '|' + text;
    auto it = cache_.find(key);
    if (it == cache_.end()) {
        TTF_Font* f = font(style);
        // White, because the colour set at drawing multiplies the texture: one texture then serves
        // every colour, and the key needs none.
        SDL_Surface* s = f ? TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255}) : nullptr;
        if (!s) return nullptr;
        Rendered r{SDL_CreateTextureFromSurface(renderer_, s), s->w, s->h, frame_};
        SDL_FreeSurface(s);
        if (!r.texture) return nullptr;
        SDL_SetTextureBlendMode(r.texture, SDL_BLENDMODE_BLEND);
        it = cache_.emplace(key, r).first;
    }
    it->second.lastUsed = frame_;
    return &it->second;
}

// Alignment, wrap and style are left out, so keys differing only there collide and are told apart
// by comparison.
std::size_t SdlText::LayoutHash::operator()(const LayoutKey& k) const {
    std::size_t h = std::hash<float>()(k.box.x) ^ (std::hash<float>()(k.box.y) << 1);
    for (const TextRun& r : k.runs) h = h * 31 + std::hash<std::string>()(r.text) + std::hash<float>()(r.size);
    return h;
}

const std::vector<PlacedText>& SdlText::layout(const DrawCommand& command) {
    LayoutKey key{command.runs, command.size, command.align, command.wrap, command.valign};
    // With colours cleared, a label that fades or changes colour finds its old layout again.
    for (TextRun& r : key.runs) r.color = {};
    auto it = layouts_.find(key);
    if (it == layouts_.end()) {
        auto placed = layoutText(command.runs, command.size, command.align, command.wrap, *this, command.valign);
        it = layouts_.emplace(std::move(key), Layout{std::move(placed), frame_}).first;
    }
    it->second.lastUsed = frame_;
    return it->second.placed;
}

// The clock is read before the layout and before each render, so a call can overrun by one such
// piece of work. Finished pieces stay cached and the next call passes over them quickly. A stretch
// that fails to render does not make the result false.
bool SdlText::prepare(const DrawCommand& command, std::uint64_t until) {
    if (SDL_GetPerformanceCounter() >= until) return false;
    for (const PlacedText& p : layout(command)) {
        if (p.text.find_first_not_of(' ') == std::string::npos) continue;
        if (SDL_GetPerformanceCounter() >= until) return false;
        rendered(command.runs[p.run], p.text);
    }
    return true;
}

void SdlText::draw(const DrawCommand& command, SDL_FPoint topLeft) {
    const auto& placed = layout(command);
    for (const PlacedText& p : placed) {
        // Spaces show nothing, and the positions of the other stretches already allow for them.
        if (p.text.find_first_not_of(' ') == std::string::npos) continue;
        const TextRun& style = command.runs[p.run];
        Rendered* r = rendered(style, p.text);
        if (!r) continue;
        // Set at each draw, as other labels may have tinted the same texture. Run and command
        // colours multiply: 0.5 times 0.5 is 0.25, which becomes 64 of 255.
        SDL_SetTextureColorMod(r->texture, byte(style.color.r * command.color.r), byte(style.color.g * command.color.g),
                               byte(style.color.b * command.color.b));
        SDL_SetTextureAlphaMod(r->texture, byte(style.color.a * command.color.a));
        const SDL_FRect dst{topLeft.x + p.x, topLeft.y + p.top, static_cast<float>(r->w), static_cast<float>(r->h)};
        SDL_RenderCopyF(renderer_, r->texture, nullptr, &dst);
    }
}

void SdlText::endFrame() {
    ++frame_;
    std::erase_if(layouts_, [this](const auto& entry) { return frame_ - entry.second.lastUsed > kKeepFrames; });
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            // The cache entry does not own its texture, so it is destroyed before the entry goes.
            SDL_DestroyTexture(it->second.texture);
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace sw
