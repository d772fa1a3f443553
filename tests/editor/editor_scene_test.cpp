#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "app/clipboard.h"
#include "editor/course.h"
#include "editor/course_editor.h"
#include "editor/course_publish.h"
#include "editor/course_world.h"
#include "editor/notice.h"
#include "level/player.h"
#include "menus/menu_game.h"
#include "prefs/prefs_store.h"
#include "settings/pref_keys.h"
#include "ui/button.h"

using namespace stepwise;
namespace fs = std::filesystem;

namespace {

// World (x, y) as pixels of the 1920 × 1080 headless screen: the editor's camera sits at the
// origin with 100 pixels per unit.
sw::Vec2 px(float x, float y) { return {960 + 100 * x, 540 + 100 * y}; }

// The shipped editor, driven through its buttons and by dragging with the pointer.
struct Editor : menus_test::MenuGame {
    Editor() { open("Create Your Own Level"); }

    CourseEditor& course() { return first<CourseEditor>(); }
    std::vector<PlacedElement> elements() { return course().course().elements; }
    Course file() {
        Course c;
        std::string notice;
        EXPECT_EQ(readCourseFile(host.engine, c, notice), CourseFileState::restored) << notice;
        return c;
    }
    // Through the palette: pull it up, open the category, take the element, close both.
    void take(const std::string& category, const std::string& kind) {
        static const std::map<std::string, std::string> closers = {
            {"PandAI", "closePandAIButton"},           {"CB", "closeCB"},
            {"circularSpikes", "closeCircularSpikes"}, {"hangingObsta", "closeHangingObst"},
            {"portalsAndMore", "closePortalAndMore"},  {"gunsAndLasers", "closeGunsAndLaser"}};
        if (shown("Canvas/Hud/PaletteTab")) click("Canvas/Hud/PaletteTab/TabRow/UpButton");
        click("Canvas/Hud/Palette/" + (category == "PandAI" ? std::string("PandAIButton") : category + "button"));
        click("Canvas/Hud/Palette/" + category + "/" + kind);
        click("Canvas/Hud/Palette/" + closers.at(category));
        click("Canvas/Hud/Palette/CloseElementButton");
    }
    // Presses at a world point, drags in steps and lets go.
    void drag(sw::Vec2 from, sw::Vec2 to) {
        step([&] {
            host.input.pointerMoved(px(from.x, from.y));
            host.input.pointerButton(true);
        });
        for (int i = 1; i <= 10; ++i) {
            const sw::Vec2 at{from.x + (to.x - from.x) * i / 10, from.y + (to.y - from.y) * i / 10};
            step([&] { host.input.pointerMoved(px(at.x, at.y)); });
        }
        step([&] { host.input.pointerButton(false); });
        frames(1);
    }
    void step(const std::function<void()>& input) {
        pending = input;
        frames(1);
    }
    void go() { click("Canvas/Hud/GoButton"); }
    void reset() { click("Canvas/Hud/ResetButton"); }
    bool walkerGone() { return host.engine.scene().find("Walker") == nullptr; }
    bool publishOpen() { return button("Canvas/Hud/PublishButton").interactable; }

    std::function<void()> pending;
    struct Feed : sw::System {
        Editor* e;
        void readEvents() override {
            if (e->pending) e->pending();
            e->pending = nullptr;
        }
    } feedInput;
    void attach() {
        feedInput.e = this;
        host.engine.addSystem(feedInput);
    }
};

struct EditorTest : ::testing::Test {
    void SetUp() override { g.attach(); }
    Editor g;
};

// Spawned elements sit at the spawn point, the origin; their pivot is their foot.
const sw::Vec2 kSpawn{0, 0.2f};

TEST_F(EditorTest, AFreshEditorHasJustTheExitAndKeepsItInTheFile) {
    ASSERT_EQ(g.elements().size(), 1u);
    EXPECT_EQ(g.elements()[0].kind, "Exit");
    EXPECT_EQ(g.file().elements, g.elements());
    EXPECT_FALSE(g.publishOpen());
    EXPECT_TRUE(g.shown("Canvas/Hud/LockedHint"));
    EXPECT_TRUE(g.shown("Figure"));
    EXPECT_FALSE(g.shown("Walker"));
    EXPECT_EQ(g.errors(), 0);
}

TEST_F(EditorTest, TakeMoveAndDeleteAreUndoneAndRedoneInOrderAndEachStateIsSaved) {
    const auto start = g.elements();
    g.take("PandAI", "UpArrow");
    const auto taken = g.elements();
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[1].kind, "UpArrow");
    g.drag(kSpawn, {-3.1f, -3.3f});
    const auto moved = g.elements();
    EXPECT_FLOAT_EQ(moved[1].x, -3.0f) << "snapped to the grid";
    EXPECT_FLOAT_EQ(moved[1].y, -3.5f) << "kept inside the course: on the ground";
    EXPECT_EQ(g.file().elements, moved);
    g.drag({-3, -3.3f}, {6.1f, 1.6f});  // into the delete zone
    EXPECT_EQ(g.elements(), start);
    EXPECT_EQ(g.file().elements, start);

    g.click("Canvas/Hud/UndoButton");
    EXPECT_EQ(g.elements(), moved);
    g.host.input.key("Left Ctrl", true);
    g.feed.key("Z", true);
    g.frames(2);
    g.feed.key("Z", false);
    g.feed.key("Left Ctrl", false);
    g.frames(1);
    EXPECT_EQ(g.elements(), taken);
    g.click("Canvas/Hud/UndoButton");
    EXPECT_EQ(g.elements(), start);
    EXPECT_FALSE(g.button("Canvas/Hud/UndoButton").interactable);
    EXPECT_EQ(g.file().elements, start);

    g.click("Canvas/Hud/RedoButton");
    g.click("Canvas/Hud/RedoButton");
    EXPECT_EQ(g.elements(), moved);
    EXPECT_EQ(g.file().elements, moved);
    // A new edit ends the redo chain.
    g.take("circularSpikes", "Saw");
    EXPECT_FALSE(g.button("Canvas/Hud/RedoButton").interactable);
    g.click("Canvas/Hud/RedoButton");
    EXPECT_EQ(g.elements().size(), 3u);
}

TEST_F(EditorTest, TheCourseComesBackWhenTheEditorOpensAgain) {
    g.take("circularSpikes", "Spikes");
    g.drag(kSpawn, {2, -3.4f});
    const auto built = g.elements();
    g.click("Canvas/Hud/MenuButton");
    ASSERT_TRUE(g.runUntil("Main Menu"));
    g.click("Canvas/Corner/EditorButton");
    ASSERT_TRUE(g.runUntil("Create Your Own Level"));
    EXPECT_EQ(g.elements(), built);
    EXPECT_NE(g.host.engine.scene().find("Spikes"), nullptr);
}

// Take an arrow and a spike, drag the arrow before the exit, throw the spike away, go.
TEST_F(EditorTest, ACourseBuiltWithThePointerIsClearedByItsRunAndUnlocksPublishingUntilTheNextEdit) {
    g.take("PandAI", "UpArrow");
    g.drag(kSpawn, {-2, -3.5f});
    g.take("circularSpikes", "Spikes");
    g.drag(kSpawn, {6, 2});
    ASSERT_EQ(g.elements().size(), 2u);
    g.go();
    EXPECT_FALSE(g.shown("Canvas/Hud/Palette")) << "go collapses the palette";
    for (int i = 0; i < 600 && !g.walkerGone(); ++i) g.frames(1);
    ASSERT_TRUE(g.walkerGone()) << "the walker reached the exit";
    g.frames(1);
    EXPECT_TRUE(g.shown("Canvas/Cleared"));
    EXPECT_TRUE(g.publishOpen());
    const Course kept = g.file();
    EXPECT_TRUE(kept.cleared);
    EXPECT_GT(kept.solution.frames, 100);
    EXPECT_EQ(g.host.prefs->getInt(prefs::kLevelsUnlocked, -1), -1) << "the editor unlocks no level";

    g.click("Canvas/Cleared/Panel/KeepButton");  // back to building: the editor opens again
    g.frames(3);
    EXPECT_TRUE(g.publishOpen()) << "still cleared: nothing changed";

    // The kept solution proves the course: played again from go, it reaches the exit in its time.
    g.go();
    std::size_t next = 0;
    for (int frame = 1; frame <= kept.solution.frames + 2 && !g.walkerGone(); ++frame) {
        if (next < kept.solution.input.size() && kept.solution.input[next].frame == frame) {
            const RunStep st = kept.solution.input[next++];
            g.step([&] {
                g.host.input.pointerMoved(px(st.x, st.y));
                if (st.down) g.host.input.pointerButton(true);
                if (st.up) g.host.input.pointerButton(false);
            });
        } else {
            g.frames(1);
        }
    }
    EXPECT_TRUE(g.walkerGone());
    g.frames(1);
    g.click("Canvas/Cleared/Panel/KeepButton");
    g.frames(3);
    g.take("PandAI", "Platform");
    EXPECT_FALSE(g.publishOpen()) << "an edit after the clear run locks publishing again";
    EXPECT_FALSE(g.file().cleared);
}

TEST_F(EditorTest, AnEditDuringTheRunLeavesTheCourseUncleared) {
    g.go();
    g.frames(30);
    g.take("PandAI", "Platform");  // the palette can be opened again while the walker walks
    for (int i = 0; i < 600 && !g.walkerGone(); ++i) g.frames(1);
    ASSERT_TRUE(g.walkerGone());
    g.frames(1);
    EXPECT_FALSE(g.publishOpen());
    EXPECT_FALSE(g.shown("Canvas/Cleared"));
    EXPECT_NE(g.first<Notice>().shownText().find("changed during that run"), std::string::npos);
}

TEST_F(EditorTest, ResetBringsTheStandInBackAndTheStandInDiesOfSpikesDraggedOntoIt) {
    g.go();
    g.frames(60);
    g.reset();
    g.frames(30);
    EXPECT_TRUE(g.shown("Figure"));
    EXPECT_FALSE(g.shown("Walker"));
    g.take("circularSpikes", "Spikes");
    g.drag(kSpawn, {-6.3f, -3.5f});
    g.frames(2);
    EXPECT_EQ(g.host.engine.scene().find("Figure"), nullptr);
    EXPECT_TRUE(g.shown("Canvas/DeathPopUp"));
    // Reset and go after the stand-in is gone do no harm.
    g.click("Canvas/DeathPopUp/Panel/CloseButton");
    g.reset();
    g.go();
    g.frames(10);
    EXPECT_EQ(g.errors(), 0);
}

TEST_F(EditorTest, TheQuickRowSwapsForTheTabAndTakesElementsAndGoKeepsItAsItWas) {
    g.click("Canvas/Hud/PaletteTab/TabRow/QuickButton");
    EXPECT_FALSE(g.shown("Canvas/Hud/PaletteTab/TabRow"));
    g.click("Canvas/Hud/PaletteTab/QuickSaw");
    ASSERT_EQ(g.elements().size(), 2u);
    EXPECT_EQ(g.elements()[1].kind, "Saw");
    g.go();
    EXPECT_TRUE(g.shown("Canvas/Hud/PaletteTab/QuickSaw"));
    g.click("Canvas/Hud/PaletteTab/QuickClose");
    EXPECT_TRUE(g.shown("Canvas/Hud/PaletteTab/TabRow"));
    EXPECT_FALSE(g.shown("Canvas/Hud/PaletteTab/QuickSaw"));
}

TEST(EditorFile, ABrokenCourseFileIsKeptAsideAndTheEditorOpensWithANotice) {
    menus_test::MenuGame g;
    const fs::path dir = g.prefsDir.path;
    {
        std::ofstream out(dir / kCourseFile);
        out << R"({"version": 1, "elements": [{"kind": "Exit", "x": 6, "y": -3.5}, )";
    }
    g.open("Create Your Own Level");
    EXPECT_TRUE(fs::exists(dir / "course.json.broken-1"));
    EXPECT_EQ(test::readText(dir / "course.json.broken-1").substr(0, 12), R"({"version": )");
    EXPECT_TRUE(g.shown("Canvas/Notice"));
    EXPECT_NE(g.first<Notice>().shownText().find("could not be read"), std::string::npos);
    EXPECT_EQ(g.first<CourseEditor>().course().elements.size(), 1u);
    EXPECT_EQ(g.errors(), 1) << "one line in the log, naming the file";
    // The next opening finds a good file and says nothing.
    g.click("Canvas/Hud/MenuButton");
    ASSERT_TRUE(g.runUntil("Main Menu"));
    g.click("Canvas/Corner/EditorButton");
    ASSERT_TRUE(g.runUntil("Create Your Own Level"));
    EXPECT_FALSE(g.shown("Canvas/Notice"));
}

// Course files that once ended the game at every start of each scene that reads them: now
// each is set aside with a notice, and the scene plays on.
TEST(EditorFile, ACourseFileThatOnceEndedTheGameIsSetAsideInEveryCourseScene) {
    const std::string cases[] = {
        R"({"version":1,"elements":[{"kind":"Exit","x":1e999,"y":0}]})",
        R"({"version":1,"elements":[],"cleared":true,"solution":)" + std::string(150000, '[') +
            std::string(150000, ']') + "}",
        R"({"version":1,"elements":[{"kind":"Exit","x":6,"y":-3.5}],"cleared":true,)"
        R"("solution":{"frames":5,"input":[{"frame":0,"x":7.7e97,"y":0,"down":true}]}})",
    };
    for (const std::string& text : cases)
        for (const char* scene : {"Create Your Own Level", "Play Ur Level", "Publish Ur Level"}) {
            menus_test::MenuGame g;
            const fs::path dir = g.prefsDir.path;
            std::ofstream(dir / kCourseFile) << text;
            g.open(scene);
            EXPECT_TRUE(fs::exists(dir / "course.json.broken-1")) << scene << ": " << text.substr(0, 80);
            EXPECT_NE(g.first<Notice>().shownText().find("could not be read"), std::string::npos) << scene;
            EXPECT_EQ(g.errors(), 1) << scene << ": one line in the log, naming the file";
        }
}

TEST(EditorFile, ABrokenFileThatCannotBeMovedAsideIsNeverSavedOver) {
    menus_test::MenuGame g;
    const fs::path dir = g.prefsDir.path;
    const std::string broken = R"({"version": 1, "elements": [{"kind": "Exit", )";
    std::ofstream(dir / kCourseFile) << broken;
    for (int n = 1; n < 1000; ++n)
        std::ofstream(dir / ("course.json.broken-" + std::to_string(n)));  // every name taken
    g.open("Create Your Own Level");
    EXPECT_NE(g.first<Notice>().shownText().find("will not be saved"), std::string::npos);
    g.first<CourseEditor>().Take("Saw");
    g.frames(2);
    EXPECT_EQ(test::readText(dir / kCourseFile), broken);
}

TEST_F(EditorTest, PublishShowsTheCodeCopiesItAndAFreshEditorImportsIt) {
    g.take("PandAI", "UpArrow");
    g.drag(kSpawn, {-2, -3.5f});
    g.go();
    for (int i = 0; i < 600 && !g.walkerGone(); ++i) g.frames(1);
    g.frames(1);
    ASSERT_TRUE(g.publishOpen());
    g.click("Canvas/Cleared/Panel/PublishButton");
    EXPECT_TRUE(g.shown("Canvas/PublishPopUp"));
    g.click("Canvas/PublishPopUp/Panel/YesButton");
    ASSERT_TRUE(g.runUntil("Publish Ur Level"));
    const auto built = g.file().elements;
    const std::string code = g.first<CoursePublish>().code();
    EXPECT_EQ(code, encodeShareCode(g.file()));
    EXPECT_NE(g.host.engine.scene().find("UpArrow"), nullptr) << "the finished course is shown";
    g.click("Canvas/Hud/Card/CopyButton");
    EXPECT_EQ(g.host.clipboard.text(), code);

    // Another player, another prefs folder.
    menus_test::MenuGame other;
    other.open("Create Your Own Level");
    other.host.clipboard.setText("SW1:garbage:00000000");
    other.click("Canvas/Hud/ImportButton");
    EXPECT_NE(other.first<Notice>().shownText().find("cannot be imported"), std::string::npos);
    EXPECT_EQ(other.first<CourseEditor>().course().elements.size(), 1u) << "a refused code changes nothing";
    other.host.clipboard.setText(code);
    other.click("Canvas/Hud/ImportButton");
    EXPECT_EQ(other.first<CourseEditor>().course().elements, built);
    EXPECT_FALSE(other.button("Canvas/Hud/PublishButton").interactable) << "the importer has to clear it too";
}

TEST(PublishScreen, ACourseNotClearedGetsNoCode) {
    menus_test::MenuGame g;
    g.open("Create Your Own Level");
    g.open("Publish Ur Level");
    EXPECT_TRUE(g.shown("Canvas/Hud/Locked"));
    EXPECT_TRUE(g.first<CoursePublish>().code().empty());
    EXPECT_FALSE(g.button("Canvas/Hud/Card/CopyButton").interactable);
}

TEST_F(EditorTest, TheCourseIsPlayedAsALevelUnderTheLevelRulesAndLeadsBack) {
    g.take("circularSpikes", "Spikes");
    g.drag(kSpawn, {-2, -3.5f});
    g.click("Canvas/Hud/PlayButton");
    ASSERT_TRUE(g.runUntil("Play Ur Level"));
    ASSERT_NE(g.host.engine.scene().find("Exit"), nullptr);
    EXPECT_EQ(g.host.engine.scene().find("Exit")->tag(), "ExitGroundAtLastLevel");
    g.first<Player>().SetGoOnClick();
    g.frames(240);
    EXPECT_EQ(g.host.engine.scene().find("Walker"), nullptr) << "the spikes kill the level walker";
    EXPECT_TRUE(g.shown("Canvas/DeathPopUp"));
    g.click("Canvas/DeathPopUp/Panel/CloseButton");
    g.click("Canvas/Hud/EditorButton");
    ASSERT_TRUE(g.runUntil("Create Your Own Level"));
    EXPECT_EQ(g.first<CourseEditor>().course().elements.size(), 2u);
}

TEST_F(EditorTest, InTheCourseAsALevelOnlyTheDragPlankMovesForThePlayer) {
    g.take("PandAI", "MovablePlank");
    g.drag(kSpawn, {-2, 1.2f});
    g.take("PandAI", "Platform");
    g.drag(kSpawn, {2, 1.2f});
    ASSERT_EQ(g.elements().size(), 3u);
    g.click("Canvas/Hud/PlayButton");
    ASSERT_TRUE(g.runUntil("Play Ur Level"));
    g.frames(400);  // the start pop-up leaves by itself
    g.drag({-2, 1.4f}, {-1, 2.4f});
    g.drag({2, 1.4f}, {3, 2.4f});
    EXPECT_NEAR(g.host.engine.scene().find("MovablePlank")->transform().position().x, -1, 1e-3);
    EXPECT_NEAR(g.host.engine.scene().find("Platform")->transform().position().x, 2, 1e-3);
}

TEST_F(EditorTest, ACourseThatCanBeWonIsWonAsALevelWithoutTouchingTheProgress) {
    g.click("Canvas/Hud/PlayButton");
    ASSERT_TRUE(g.runUntil("Play Ur Level"));
    g.frames(400);  // the start pop-up leaves by itself
    g.first<Player>().SetGoOnClick();
    for (int i = 0; i < 900 && g.host.engine.scene().find("Walker"); ++i) g.frames(1);
    g.frames(2);
    EXPECT_TRUE(g.shown("Canvas/Finished"));
    EXPECT_EQ(g.host.prefs->getInt(prefs::kLevelsUnlocked, -1), -1);
}

}  // namespace
