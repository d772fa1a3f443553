#pragma once
#include <string>
#include <vector>

#include "render/draw_list.h"
#include "render/fadable.h"
#include "scene/component.h"
#include "scene/math.h"

namespace sw {

class TypeRegistry;

// A label drawn in its element's rect.
class Text : public Component, public Fadable {
public:
    std::string text;
    float fontSize = 36;  // reference pixels
    Color color{1, 1, 1, 1};
    TextAlign alignment = TextAlign::center;
    TextVAlign verticalAlignment = TextVAlign::middle;
    bool bold = false;
    bool italic = false;
    bool wrap = true;

    // What to draw, sizes in reference pixels. The runs are made again only when the text or
    // its style changes, so the frames share their text rather than copy it.
    const std::vector<TextRun>& runs() const;
    TextRun baseRun(SharedText s) const { return {std::move(s), bold, italic, color, fontSize}; }

    float alpha() const override { return color.a; }
    void setAlpha(float a) override { color.a = a; }
    void SetText(const std::string& s) { text = s; }

    static void registerTo(TypeRegistry& types);

protected:
    virtual std::vector<TextRun> makeRuns() const { return {baseRun(shownText_)}; }

private:
    mutable std::vector<TextRun> runs_;
    mutable SharedText shownText_;  // the text runs_ were made from, with the style runsStyle_
    mutable TextRun runsStyle_;
    mutable bool runsMade_ = false;
};

}  // namespace sw
