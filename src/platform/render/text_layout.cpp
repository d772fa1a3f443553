/*
 * Breaks styled runs into lines and places each stretch within a box. The runs are first cut into
 * words and newlines, which fill lines greedily; each line is then measured, and the block's total
 * height fixes where the first line starts. Stretches refer to their style by index into the
 * caller's runs, and nothing is kept between calls.
 */
#include "render/text_layout.h"

#include <algorithm>

namespace sw {

namespace {
struct Fragment {
    std::size_t run;
    std::string text;
};

// A word is the text between spaces: it may span runs ("<b>Sh</b>ip") and never breaks.
struct Token {
    bool newline = false;
    std::size_t spaceRun = 0;  // style of the spaces before the word
    int spaces = 0;
    std::vector<Fragment> parts;
};

// Joins text to the last fragment when the run is the same, so a line's neighbouring words in one
// style become a single stretch.
void append(std::vector<Fragment>& parts, std::size_t run, const std::string& text) {
    if (text.empty()) return;
    if (!parts.empty() && parts.back().run == run) parts.back().text += text;
    else parts.push_back({run, text});
}

// Spaces are counted on the word that follows them: "a  b" gives a with 0 and b with 2. Spaces
// before a newline or at the end have no such word and are dropped.
std::vector<Token> tokenize(const std::vector<TextRun>& runs) {
    std::vector<Token> tokens;
    Token word;
    auto flush = [&] {
        if (!word.parts.empty()) tokens.push_back(std::move(word));
        word = Token{};
    };
    for (std::size_t r = 0; r < runs.size(); ++r)
        for (char ch : runs[r].text.str()) {
            if (ch == '\n') {
                flush();
                tokens.push_back({true, r, 0, {}});
            } else if (ch == ' ') {
                if (!word.parts.empty()) flush();
                if (word.spaces++ == 0) word.spaceRun = r;
            } else {
                // Going byte by byte keeps UTF-8 whole, as no byte of a multi-byte character
                // equals a space or newline.
                append(word.parts, r, std::string(1, ch));
            }
        }
    flush();
    return tokens;
}

struct Line {
    std::vector<Fragment> parts;
    std::size_t emptyRun = 0;  // style that sizes a line with no text
};
}  // namespace

std::vector<PlacedText> layoutText(const std::vector<TextRun>& runs, Vec2 box, TextAlign align, bool wrap,
                                   TextMeasure& measure, TextVAlign valign) {
    // Past this point run 0 exists, which the first line needs for its height if it stays empty.
    if (runs.empty()) return {};
    std::vector<Line> lines(1);
    float lineWidth = 0;
    for (const Token& t : tokenize(runs)) {
        if (t.newline) {
            lines.push_back({{}, t.spaceRun});
            lineWidth = 0;
            continue;
        }
        const std::string spaces(t.spaces, ' ');
        const float spaceWidth = t.spaces ? measure.width(runs[t.spaceRun], spaces) : 0;
        float wordWidth = 0;
        for (const Fragment& f : t.parts) wordWidth += measure.width(runs[f.run], f.text);
        // In a box 100 wide, a line of 60 plus a space of 5 and a word of 40 makes 105, so the
        // word moves down and its space is dropped. A line without text takes any word, however
        // wide.
        const bool wrapped = wrap && !lines.back().parts.empty() && lineWidth + spaceWidth + wordWidth > box.x;
        if (wrapped) {
            lines.push_back({{}, t.parts.front().run});
            lineWidth = 0;
        } else if (t.spaces) {
            append(lines.back().parts, t.spaceRun, spaces);
            lineWidth += spaceWidth;
        }
        for (const Fragment& f : t.parts) append(lines.back().parts, f.run, f.text);
        lineWidth += wordWidth;
    }

    struct Metrics {
        float width = 0, ascent = 0, height = 0;
    };
    std::vector<Metrics> metrics;
    float total = 0;
    for (const Line& line : lines) {
        Metrics m;
        if (line.parts.empty()) {
            m.ascent = measure.ascent(runs[line.emptyRun]);
            m.height = measure.lineHeight(runs[line.emptyRun]);
        }
        for (const Fragment& f : line.parts) {
            // Measured again on the joined stretches, since kerning can make their width differ
            // from the sum of the words.
            m.width += measure.width(runs[f.run], f.text);
            m.ascent = std::max(m.ascent, measure.ascent(runs[f.run]));
            m.height = std::max(m.height, measure.lineHeight(runs[f.run]));
        }
        metrics.push_back(m);
        total += m.height;
    }

    std::vector<PlacedText> placed;
    // Middle: a block 40 high in a box of 100 starts at 30; one 120 high starts at -10 and sticks
    // out equally at both ends.
    float top = valign == TextVAlign::top ? 0 : valign == TextVAlign::middle ? (box.y - total) * 0.5f : box.y - total;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Metrics& m = metrics[i];
        float x = align == TextAlign::left ? 0 : align == TextAlign::center ? (box.x - m.width) * 0.5f : box.x - m.width;
        const float baseline = top + m.ascent;
        for (const Fragment& f : lines[i].parts) {
            // With ascents of 20 and 12 on one line, the smaller text starts 8 lower, so both sit
            // on one baseline.
            placed.push_back({f.run, f.text, x, baseline - measure.ascent(runs[f.run])});
            x += measure.width(runs[f.run], f.text);
        }
        top += m.height;
    }
    return placed;
}

}  // namespace sw
