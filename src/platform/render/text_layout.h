#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "render/draw_list.h"

namespace sw {

// Font measurements the layout needs, in pixels; the SDL backend answers with SDL_ttf.
class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    virtual float width(const TextRun& style, const std::string& text) = 0;
    virtual float ascent(const TextRun& style) = 0;      // above the baseline
    virtual float lineHeight(const TextRun& style) = 0;  // baseline to baseline
};

// One stretch of text in one run's style, placed in the box: x from its left edge, top from
// its top edge, downwards.
struct PlacedText {
    std::size_t run = 0;
    std::string text;
    float x = 0, top = 0;
};

// Lays runs out on lines within a box: breaks at "\n", and (when wrap) at spaces where a
// word would overflow; a word wider than the box stays whole. Lines are aligned left, centre
// or right; runs on a line share its baseline; the block sits at the top, middle or bottom.
std::vector<PlacedText> layoutText(const std::vector<TextRun>& runs, Vec2 box, TextAlign align, bool wrap,
                                   TextMeasure& measure, TextVAlign valign = TextVAlign::middle);

}  // namespace sw
