/*
 * Measures labels with real font metrics against the boxes they are drawn in. Fit lays out one
 * text and describes the first overflow, and the test walks the scenes of the build list, picks
 * labels by path and feeds each its own text or the longest values expected at run time.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/log.h"
#include "level/dialogue.h"
#include "render/sdl_backend.h"
#include "render/text_layout.h"
#include "support/headless.h"
#include "ui/rich_text.h"
#include "ui/text.h"
#include "ui/ui_rect.h"

using namespace sw;
using stepwise::Dialogue;

namespace {

// Lays a label out with the game's own font at reference size; true if it stays in its box.
struct Fit {
    Log log;
    // Members are built in the order declared: the measure needs the log, and font refers to what
    // measure owns.
    std::unique_ptr<TextMeasure> measure = fontMeasure(log);
    TextMeasure& font = *measure;

    std::string problem(const Text& label, const std::string& text, Vec2 box) {
        std::vector<TextRun> runs = label.runs();
        // A substituted text has no runs of its own, so it is laid out as one run in the label's
        // base style.
        if (text != label.text) runs = {label.baseRun(text)};
        const auto placed = layoutText(runs, box, label.alignment, label.wrap, font, label.verticalAlignment);
        float bottom = 0;
        for (const PlacedText& p : placed) {
            const TextRun& style = runs[p.run];
            // Half a unit of slack on either side: a box 200 wide accepts text from -0.5 to 200.5.
            if (p.x < -0.5f || p.x + font.width(style, p.text) > box.x + 0.5f)
                return "'" + p.text + "' is wider than " + std::to_string(static_cast<int>(box.x));
            bottom = std::max(bottom, p.top + font.lineHeight(style));
        }
        // Text can overflow upwards as well: top -10 and bottom 50 in a box 40 high reports 60 of
        // 40.
        if (!placed.empty() && (placed.front().top < -0.5f || bottom > box.y + 0.5f))
            return "needs " + std::to_string(static_cast<int>(bottom - std::min(0.0f, placed.front().top))) +
                   " of " + std::to_string(static_cast<int>(box.y)) + " high";
        return "";
    }
};

// The texts of the start pop-ups, hint cards, tutorial boxes, the clock and the typed intro
// fit their boxes, so they read the same on any screen (the canvas scales them as a whole).
TEST(TextFit, PopUpsHintsTutorialClockAndIntroFitTheirBoxes) {
    Fit fit;
    test::HeadlessGame g;
    const char* parts[] = {"Canvas/StartPopUp/", "Canvas/HintPanel/", "Canvas/Tutorial/", "Canvas/Hud/Clock/",
                           "Canvas/Complete/Panel/NewLowScore", "Canvas/Intro/", "Canvas/Hud/Hint"};
    int checked = 0;
    for (const auto& entry : g.host.engine.scenes().buildList()) {
        ASSERT_TRUE(g.start(entry.name)) << entry.name;
        Dialogue* intro = g.host.engine.scene().findFirst<Dialogue>();
        for (const auto& o : g.host.engine.scene().objects()) {
            const std::string path = o->path();
            bool mine = false;
            for (const char* p : parts) mine |= path.rfind(p, 0) == 0;
            const Text* label = o->getComponent<Text>();
            const UIRect* rect = o->getComponent<UIRect>();
            if (!mine || !label || !rect || rect->anchorMin != rect->anchorMax) continue;
            std::vector<std::string> texts{label->text};
            if (path.find("/Clock/") != std::string::npos && path.ends_with("/Value")) texts = {"99.99", "98.76543"};
            if (path.find("NewLowScore") != std::string::npos) texts = {"New LowScore : 98.76543"};
            // The intro's label is checked with every sentence it will type, not with the text it
            // holds at the start.
            if (intro && static_cast<const Text*>(intro->textDisplay.get()) == label) texts = intro->sentences;
            for (const std::string& t : texts) {
                ++checked;
                EXPECT_EQ(fit.problem(*label, t, rect->size), "") << entry.name << ": " << path << ": " << t;
            }
        }
    }
    // Without this count, renamed paths would match nothing and the test would still pass.
    EXPECT_GT(checked, 30);
}

}  // namespace
