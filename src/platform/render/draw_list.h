#pragma once
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "scene/math.h"

namespace sw {

// The size of the drawing surface in pixels; the window keeps it current.
struct Screen {
    int width = 1920;
    int height = 1080;
};

// A run's text, shared and never copied: a label keeps one copy of its text from frame to
// frame, and every frame's list (built anew and compared with the last) points at it.
class SharedText {
public:
    SharedText() = default;
    SharedText(std::string text)  // NOLINT: text converts both ways
        : text_(text.empty() ? nullptr : std::make_shared<const std::string>(std::move(text))) {}
    SharedText(const char* text) : SharedText(std::string(text)) {}  // NOLINT
    operator const std::string&() const { return str(); }          // NOLINT
    const std::string& str() const {
        static const std::string kNone;
        return text_ ? *text_ : kNone;
    }
    bool empty() const { return !text_; }
    friend bool operator==(const SharedText& a, const SharedText& b) { return a.text_ == b.text_ || a.str() == b.str(); }
    friend bool operator==(const SharedText& a, const std::string& b) { return a.str() == b; }
    friend bool operator==(const SharedText& a, const char* b) { return a.str() == b; }
    friend std::ostream& operator<<(std::ostream& os, const SharedText& t) { return os << t.str(); }

private:
    std::shared_ptr<const std::string> text_;
};

struct TextRun {
    SharedText text;
    bool bold = false;
    bool italic = false;
    Color color{1, 1, 1, 1};
    float size = 36;  // pixels on the screen
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

enum class TextAlign { left, center, right };
// Where the block of lines sits in its box; top keeps growing text (a typewriter) from moving.
enum class TextVAlign { top, middle, bottom };

// A picture's name, referred to and never copied: a frame's list is built anew every frame and
// compared with the last one. The name must outlive the list: the renderer points every sprite
// of a frame at the name its ArtSizes keeps for the run.
class PictureName {
public:
    PictureName() = default;
    PictureName(const std::string& name) : name_(&name) {}  // NOLINT: a name converts both ways
    PictureName(std::string&&) = delete;                     // a temporary is gone before the list is drawn
    operator const std::string&() const { return str(); }    // NOLINT
    const std::string& str() const {
        static const std::string kNone;
        return name_ ? *name_ : kNone;
    }
    bool empty() const { return str().empty(); }
    friend bool operator==(const PictureName& a, const PictureName& b) { return a.name_ == b.name_ || a.str() == b.str(); }
    friend bool operator==(const PictureName& a, std::string_view b) { return a.str() == b; }
    friend std::ostream& operator<<(std::ostream& os, const PictureName& n) { return os << n.str(); }

private:
    const std::string* name_ = nullptr;
};

// One thing to draw, in screen pixels from the bottom-left; later commands draw on top.
struct DrawCommand {
    enum class Kind { sprite, rect, text };
    Kind kind = Kind::sprite;
    Vec2 center;          // of the destination rectangle
    Vec2 size;            // width and height in pixels
    float rotation = 0;   // degrees, counter-clockwise
    bool flipX = false, flipY = false;
    Color color{1, 1, 1, 1};
    PictureName sprite;   // file in assets/art (sprite)
    int picture = -1;     // the sprite's number from the frame's ArtSizes; -1: known by name only
    std::vector<TextRun> runs;  // text
    TextAlign align = TextAlign::center;
    bool wrap = true;
    TextVAlign valign = TextVAlign::middle;
    friend bool operator==(const DrawCommand&, const DrawCommand&) = default;
};

// What a frame draws: the world (sorted by order), then the UI canvas on top. Backends
// (SDL, none) execute it; tests can read it.
class DrawList {
public:
    void clear() { commands_.clear(); }
    void add(DrawCommand c) { commands_.push_back(std::move(c)); }
    // A new command at the end, filled in place.
    DrawCommand& add() { return commands_.emplace_back(); }
    const std::vector<DrawCommand>& commands() const { return commands_; }
    std::vector<DrawCommand>& mutableCommands() { return commands_; }
    Color clearColor{0.53f, 0.77f, 0.93f, 1};
    friend bool operator==(const DrawList&, const DrawList&) = default;

private:
    std::vector<DrawCommand> commands_;
};

}  // namespace sw
