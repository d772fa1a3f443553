/*
 * Plays scripted clicks on the Showcase scene in a headless game and reads the outcome from a
 * label in that scene.
 */
#include <gtest/gtest.h>

#include "app/input_script.h"
#include "support/headless.h"
#include "ui/text.h"

namespace {

// The showcase scene: every widget, and a label that shows the last click.
TEST(UiShowcase, ClicksThroughTheRealHitTestReachTheLabelButALockedButtonDoesNot) {
    test::HeadlessGame g;
    ASSERT_TRUE(g.start("Showcase"));
    std::vector<sw::ScriptStep> steps;
    std::string error;
    ASSERT_TRUE(sw::parseInputScript(R"([{"frame": 5, "click": "Canvas/Panel/OffButton"},
                                         {"frame": 10, "click": "Canvas/Panel/PlayButton"}])",
                                     steps, error))
        << error;
    sw::InputScriptPlayer player(g.host.engine, g.host.input, std::move(steps));
    // The script names widgets by path; the locator turns a path into the point to click, so the
    // press goes through the UI's own hit test.
    player.setWidgetLocator([&g](const std::string& path, sw::Vec2& c) { return g.host.ui->locate(path, c); });
    g.host.engine.addSystem(player);
    auto* label = g.host.engine.scene().find("Canvas/LastClick")->getComponent<sw::Text>();
    // Eight frames cover the click at frame 5 but not the one at frame 10; five more take in that
    // one.
    g.frames(8);
    EXPECT_EQ(label->text, "Last click: none yet");
    g.frames(5);
    EXPECT_EQ(label->text, "Last click: Play");
    for (const auto& e : g.host.log.entries()) EXPECT_NE(e.level, sw::LogLevel::error) << e.text;
}

}  // namespace
