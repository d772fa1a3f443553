/*
 * Turns marked-up text into styled runs in three steps. The tokenizer cuts the string into text,
 * opening tags and closing tags, keeping each tag as it was written; pairing then marks the tags
 * that have a partner. The last walk keeps a stack of styles: a paired opening tag pushes one, its
 * closing tag pops it, and everything else is emitted as text in the style on top. Pairing must
 * run before the walk, since it is what keeps pushes and pops balanced.
 */
#include "ui/rich_text.h"

#include <cstdlib>

namespace sw {

namespace {

// The tag fields count only for open and close tokens; a plain text token uses `raw` alone.
struct Token {
    enum class Kind { text, open, close };
    Kind kind = Kind::text;
    std::string raw;   // as written, shown when the tag does not pair
    std::string name;  // b, i, color, size
    Color color;
    float size = 0;
    bool paired = false;
};

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool parseHexColor(const std::string& s, Color& out) {
    // The length check leaves an even number of digits, so the loop can read s[i + 1] without
    // running past the end.
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    float c[4] = {1, 1, 1, 1};
    for (std::size_t i = 1; i < s.size(); i += 2) {
        const int hi = hexDigit(s[i]), lo = hexDigit(s[i + 1]);
        if (hi < 0 || lo < 0) return false;
        // i runs over 1, 3, 5, 7, so i / 2 gives channels 0 to 3. "#ff8000" gives 255/255 = 1,
        // 128/255 = about 0.5 and 0; alpha keeps its preset 1.
        c[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

bool parseSize(const std::string& s, float& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    // The whole value must be used up by the number, so "24" passes and "24px" does not.
    return end == s.c_str() + s.size() && out > 0;
}

// A tag we know, or nothing (the text stays plain).
bool readTag(const std::string& body, Token& t) {
    // On false the token may be half filled, so the caller takes only its `raw`.
    if (!body.empty() && body[0] == '/') {
        t.kind = Token::Kind::close;
        t.name = body.substr(1);
        return t.name == "b" || t.name == "i" || t.name == "color" || t.name == "size";
    }
    t.kind = Token::Kind::open;
    if (body == "b" || body == "i") {
        t.name = body;
        return true;
    }
    const auto eq = body.find('=');
    if (eq == std::string::npos) return false;
    t.name = body.substr(0, eq);
    const std::string v = body.substr(eq + 1);
    if (t.name == "color") return parseHexColor(v, t.color);
    if (t.name == "size") return parseSize(v, t.size);
    return false;
}

std::vector<Token> tokenize(const std::string& text) {
    std::vector<Token> tokens;
    auto addText = [&](const std::string& s) {
        if (s.empty()) return;
        // Text joins a text token before it, so a rejected tag and the words around it end up as
        // one token.
        if (!tokens.empty() && tokens.back().kind == Token::Kind::text) tokens.back().raw += s;
        else tokens.push_back(Token{Token::Kind::text, s, {}, {}, 0, false});
    };
    std::size_t i = 0;
    while (i < text.size()) {
        const auto open = text.find('<', i);
        if (open == std::string::npos) {
            addText(text.substr(i));
            break;
        }
        addText(text.substr(i, open - i));
        const auto close = text.find('>', open + 1);
        const auto nextOpen = text.find('<', open + 1);
        // A '<' with no '>' before the next '<' is plain text, and the scan resumes just after it.
        // In "a < b <b>x</b>" the first '<' joins "a < b " and <b> is still found.
        if (close == std::string::npos || (nextOpen != std::string::npos && nextOpen < close)) {
            addText("<");
            i = open + 1;
            continue;
        }
        Token t;
        t.raw = text.substr(open, close - open + 1);
        if (readTag(text.substr(open + 1, close - open - 1), t)) tokens.push_back(std::move(t));
        else addText(t.raw);
        i = close + 1;
    }
    return tokens;
}

// A close pairs with the nearest open of its name; opens it skips over stay unpaired.
void pairTags(std::vector<Token>& tokens) {
    std::vector<std::size_t> stack;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind == Token::Kind::open) {
            stack.push_back(i);
        } else if (tokens[i].kind == Token::Kind::close) {
            // In "<b><i>x</b>y</i>", </b> skips over <i> and pairs with <b>; the resize drops both
            // from the stack, so </i> finds no partner. The result is a bold "<i>x" and a plain
            // "y</i>". Dropping the skipped opens is what keeps the pairs strictly nested.
            for (std::size_t k = stack.size(); k-- > 0;) {
                if (tokens[stack[k]].name != tokens[i].name) continue;
                tokens[stack[k]].paired = tokens[i].paired = true;
                stack.resize(k);
                break;
            }
        }
    }
}

bool sameStyle(const TextRun& a, const TextRun& b) {
    return a.bold == b.bold && a.italic == b.italic && a.color == b.color && a.size == b.size;
}

}  // namespace

std::vector<TextRun> parseRichText(const std::string& text, const TextRun& base) {
    std::vector<Token> tokens = tokenize(text);
    pairTags(tokens);
    std::vector<TextRun> styles{base};
    styles.back().text = {};
    std::vector<TextRun> runs;
    std::vector<std::string> texts;  // the runs' texts, as they grow
    auto emit = [&](const std::string& s) {
        if (s.empty()) return;
        // Neighbours of equal style share a run, so "a<b></b>b" comes out as the single run "ab".
        if (!runs.empty() && sameStyle(runs.back(), styles.back())) {
            texts.back() += s;
            return;
        }
        runs.push_back(styles.back());
        texts.push_back(s);
    };
    for (const Token& t : tokens) {
        if (t.kind == Token::Kind::text || !t.paired) {
            emit(t.raw);
        } else if (t.kind == Token::Kind::open) {
            // Starting from the enclosing style lets nested tags add up. A colour's alpha is
            // multiplied by the base's, not by an outer colour tag's: 80 in hex (about 0.5) on a
            // base alpha of 0.5 gives 0.25.
            TextRun s = styles.back();
            if (t.name == "b") s.bold = true;
            else if (t.name == "i") s.italic = true;
            else if (t.name == "color") s.color = {t.color.r, t.color.g, t.color.b, t.color.a * base.color.a};  // fades still apply
            else s.size = t.size;
            styles.push_back(s);
        } else {
            // Pairs are nested, so the top is the style its own opening tag pushed, and the base
            // style stays at the bottom.
            styles.pop_back();
        }
    }
    for (std::size_t i = 0; i < runs.size(); ++i) runs[i].text = std::move(texts[i]);
    return runs;
}

}  // namespace sw
