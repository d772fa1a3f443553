#pragma once
// Private to the SDL backend.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "render/draw_list.h"
#include "render/text_layout.h"

namespace sw {

class Log;

// Text commands through SDL_ttf with the DejaVu faces. Fonts are kept by size and style;
// a label's layout is kept until its text, style, size or box changes (its colour does not
// move anything); each laid-out stretch is rendered once in white and tinted when drawn, and
// kept while it is still being drawn.
class SdlText : public TextMeasure {
public:
    SdlText(SDL_Renderer* renderer, Log& log);
    ~SdlText() override;
    SdlText(const SdlText&) = delete;
    SdlText& operator=(const SdlText&) = delete;

    // topLeft: the command's rectangle in SDL's pixels (y down).
    void draw(const DrawCommand& command, SDL_FPoint topLeft);
    // Lays the text out and renders its stretches now, as far as it gets before the
    // performance counter reaches `until`; true once all of it is ready to draw.
    bool prepare(const DrawCommand& command, std::uint64_t until);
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
    // What a layout depends on: the runs without their colours, the box and the alignment.
    struct LayoutKey {
        std::vector<TextRun> runs;
        Vec2 box;
        TextAlign align = TextAlign::center;
        bool wrap = true;
        TextVAlign valign = TextVAlign::middle;
        friend bool operator==(const LayoutKey&, const LayoutKey&) = default;
    };
    struct LayoutHash {
        std::size_t operator()(const LayoutKey& k) const;
    };
    struct Layout {
        std::vector<PlacedText> placed;
        std::int64_t lastUsed = 0;
    };
    TTF_Font* font(const TextRun& style);
    Rendered* rendered(const TextRun& style, const std::string& text);
    const std::vector<PlacedText>& layout(const DrawCommand& command);

    SDL_Renderer* renderer_;
    Log& log_;
    bool ready_ = false;
    std::map<int, TTF_Font*> fonts_;  // by size × 4 + style
    std::unordered_map<std::string, Rendered> cache_;
    std::unordered_map<LayoutKey, Layout, LayoutHash> layouts_;
    std::int64_t frame_ = 0;
};

}  // namespace sw
