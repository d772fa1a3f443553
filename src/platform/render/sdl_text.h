#pragma once
// Private to the SDL backend.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

#include "render/draw_list.h"
#include "render/text_layout.h"

namespace sw {

class Log;

// Text commands through SDL_ttf with the DejaVu faces. Fonts are kept by size and style;
// each laid-out stretch is rendered once in white and tinted when drawn, and kept while it
// is still being drawn.
class SdlText : public TextMeasure {
public:
    SdlText(SDL_Renderer* renderer, Log& log);
    ~SdlText() override;
    SdlText(const SdlText&) = delete;
    SdlText& operator=(const SdlText&) = delete;

    // topLeft: the command's rectangle in SDL's pixels (y down).
    void draw(const DrawCommand& command, SDL_FPoint topLeft);
    void endFrame();

    float width(const TextRun& style, const std::string& text) override;
    float ascent(const TextRun& style) override;
    float lineHeight(const TextRun& style) override;

private:
    struct Rendered {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        std::int64_t lastUsed = 0;
    };
    TTF_Font* font(const TextRun& style);
    Rendered* rendered(const TextRun& style, const std::string& text);

    SDL_Renderer* renderer_;
    Log& log_;
    bool ready_ = false;
    std::map<int, TTF_Font*> fonts_;  // by size × 4 + style
    std::unordered_map<std::string, Rendered> cache_;
    std::int64_t frame_ = 0;
};

}  // namespace sw
