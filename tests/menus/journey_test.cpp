/*
 * Checks whole play-throughs instead of single screens. One test starts the built program as a
 * separate process, hands it a JSON list of clicks by frame, and judges the run by the JSON dump
 * left behind. The other runs the engine in this process and plays the stored solution of the last
 * level in the build list, then follows the closing panel back to the main menu. Files passed to
 * the program live in a temporary directory, its preferences included.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/input_script.h"
#include "menu_game.h"

using menus_test::MenuGame;

namespace {

// Returns a null JSON value when the program cannot be started or ends with a non-zero status, so
// callers must test for null before indexing the result.
nlohmann::json runBinary(const test::TempDir& dir, const std::string& script, int frames) {
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // script before the program reads it.
    std::ofstream(dir.path / "script.json") << script;
    const std::string dump = (dir.path / "dump.json").string();
    const std::string cmd = std::string(STEPWISE_BINARY) + " --headless --frames " + std::to_string(frames) +
                            " --input " + (dir.path / "script.json").string() + " --dump " + dump + " --prefs " +
                            (dir.path / "prefs").string() + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return {};
    char buf[256];
    // Output is read and dropped so that the child cannot block on a full pipe.
    while (fgets(buf, sizeof buf, p)) {
    }
    if (pclose(p) != 0) return {};
    return nlohmann::json::parse(test::readText(dump));
}

// From launch to the second level, tapping as a player would.
TEST(Journey, FromStartUpThroughTheMenusToTheNextLevel) {
    test::TempDir dir;
    const auto d = runBinary(dir, R"([
        {"frame": 260, "click": "Canvas/SkipButton"},
        {"frame": 300, "click": "Canvas/Main/LevelsButton"},
        {"frame": 340, "click": "Canvas/Levels/Level1"},
        {"frame": 380, "click": "Canvas/Hud/GoButton"},
        {"frame": 840, "click": "Canvas/Complete/Panel/NextButton"}])", 860);
    ASSERT_FALSE(d.is_null()) << "the run failed";
    EXPECT_EQ(d["scene"]["name"], "Level 2");
    EXPECT_EQ(d["scene"]["buildIndex"], 4);
    EXPECT_EQ(d["prefs"]["levelsUnlocked"]["value"], 4);
    bool music = false;
    for (const auto& o : d["objects"]) music |= o["path"] == "Music Player";
    EXPECT_TRUE(music) << "the music player came along from the start-up scene";
    for (const auto& l : d["log"]) EXPECT_NE(l["level"], "error") << l["text"];
}

// The last "Level N" of the build list and its file's stem.
std::pair<std::string, std::string> lastLevel() {
    const auto build = nlohmann::json::parse(test::readText(STEPWISE_ASSETS_DIR "/build.json"));
    std::pair<std::string, std::string> last;
    for (const auto& s : build["scenes"]) {
        const std::string name = s["name"];
        // A match at position 0 is a prefix test. The space matters: "LevelProgress" does not
        // match, and each later match replaces the earlier one.
        if (name.rfind("Level ", 0) == 0) last = {name, std::string(s["file"])};
    }
    return last;
}

TEST(Journey, TheLastLevelsPanelLeadsBackToTheMainMenu) {
    MenuGame g;
    const auto [name, file] = lastLevel();
    ASSERT_TRUE(g.start(name));
    std::vector<sw::ScriptStep> steps;
    std::string error;
    ASSERT_TRUE(sw::loadInputScript(STEPWISE_ASSETS_DIR "/solutions/" + file, steps, error)) << error;
    sw::InputScriptPlayer solution(g.host.engine, g.host.input, std::move(steps));
    solution.setWidgetLocator([&g](const std::string& path, sw::Vec2& c) { return g.host.ui->locate(path, c); });
    g.host.engine.addSystem(solution);
    // The cap of 1500 frames turns a solution that no longer works into a failure instead of an
    // endless loop.
    for (int i = 0; i < 1500 && !g.shown("Canvas/Finished"); ++i) g.frames(1);
    ASSERT_TRUE(g.shown("Canvas/Finished"));
    EXPECT_FALSE(g.shown("Canvas/Complete"));
    g.click("Canvas/Finished/Panel/MenuButton");
    EXPECT_TRUE(g.runUntil("Main Menu", 30));
    EXPECT_EQ(g.errors(), 0);
}

}  // namespace
