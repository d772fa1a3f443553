/*
 * Drives the course editor and the scenes around it on a headless engine, mostly through buttons,
 * pointer, keys and touches, and checks the element list, the scene objects and the saved course
 * file. Editor opens the editor scene as it is constructed; attach() then adds a small system that
 * runs one stored input closure when the engine reads events, so step(), drag() and tap() do
 * nothing useful before it. EditorTest attaches it for each test, and Built and Courses extend
 * that fixture. Tests that need a course file on disk before a scene opens use a bare MenuGame or
 * the Played fixture. The course file links the scenes: a course built, cleared or imported in one
 * is read back in the next.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "app/clipboard.h"
#include "editor/course.h"
#include "editor/course_editor.h"
#include "editor/course_gestures.h"
#include "editor/course_list.h"
#include "editor/course_play_run.h"
#include "editor/course_publish.h"
#include "editor/course_world.h"
#include "editor/notice.h"
#include "level/player.h"
#include "pieces/movement_support.h"
#include "pieces/portal_controller.h"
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
    // The scene opens during construction, so a test has no chance to put a course file in the
    // prefs folder first. Those that need one start from a bare MenuGame instead.
    Editor() { open("Create Your Own Level"); }

    // Looked up again on each call, because leaving the editor and coming back can put another
    // CourseEditor in the scene. Don't hold the reference across a scene change.
    CourseEditor& course() { return first<CourseEditor>(); }
    // Returns a copy, so a test can keep it as a snapshot and compare it with the list after later
    // edits, undos and redos.
    std::vector<PlacedElement> elements() { return course().course().elements; }
    // Reads the course from disk rather than from the editor, which is how the tests see that an
    // edit was saved. EXPECT is used because ASSERT can't stand in a function that returns a
    // value; after a failed read the caller still gets c, whatever it holds by then.
    Course file() {
        Course c;
        std::string notice;
        EXPECT_EQ(readCourseFile(host.engine, c, notice), CourseFileState::restored) << notice;
        return c;
    }
    // Through the palette: pull it up, open the category, take the element, close both.
    void take(const std::string& category, const std::string& kind) {
        // The close buttons follow no common naming pattern, so they are listed by category. A
        // category missing here makes closers.at() throw.
        static const std::map<std::string, std::string> closers = {
            {"PandAI", "closePandAIButton"},           {"CB", "closeCB"},
            {"circularSpikes", "closeCircularSpikes"}, {"hangingObsta", "closeHangingObst"},
            {"portalsAndMore", "closePortalAndMore"},  {"gunsAndLasers", "closeGunsAndLaser"}};
        // The tab is only there while the palette is down; when the palette is already up, this
        // click is skipped.
        if (shown("Canvas/Hud/PaletteTab")) click("Canvas/Hud/PaletteTab/TabRow/UpButton");
        // The PandAI button is spelled with a capital B, the others with a small one:
        // "circularSpikes" gives "circularSpikesbutton".
        click("Canvas/Hud/Palette/" + (category == "PandAI" ? std::string("PandAIButton") : category + "button"));
        click("Canvas/Hud/Palette/" + category + "/" + kind);
        click("Canvas/Hud/Palette/" + closers.at(category));
        click("Canvas/Hud/Palette/CloseElementButton");
    }
    // Presses at a world point, drags in steps and lets go.
    void drag(sw::Vec2 from, sw::Vec2 to) {
        // Position and press arrive in the same frame, so the press lands at the start point and
        // not where the pointer was left before.
        step([&] {
            host.input.pointerMoved(px(from.x, from.y));
            host.input.pointerButton(true);
        });
        // Ten moves, one per frame, so the editor sees a drag and not a jump. From x 0 to x -3 the
        // pointer passes -0.3, -0.6 and so on, and the tenth move is exactly the end point.
        for (int i = 1; i <= 10; ++i) {
            const sw::Vec2 at{from.x + (to.x - from.x) * i / 10, from.y + (to.y - from.y) * i / 10};
            step([&] { host.input.pointerMoved(px(at.x, at.y)); });
        }
        step([&] { host.input.pointerButton(false); });
        // One more frame after the release, so that what the drop sets off is done before the test
        // looks.
        frames(1);
    }
    // Stores the closure and runs one frame; feedInput calls it while that frame reads its events.
    // Input is thus delivered inside the frame and not between two frames. Without attach() the
    // closure would just stay stored.
    void step(const std::function<void()>& input) {
        pending = input;
        frames(1);
    }
    // A press at a world point held for some frames, without moving.
    void tap(sw::Vec2 at, int heldFrames = 1) {
        step([&] {
            host.input.pointerMoved(px(at.x, at.y));
            host.input.pointerButton(true);
        });
        // The button stays down for these frames on top of the one that pressed it. The default of
        // 1 is a short tap; the selection test passes 40 for a long press.
        frames(heldFrames);
        step([&] { host.input.pointerButton(false); });
        frames(1);
    }
    // Ctrl goes down before the key and comes up after it, so the key is never seen alone. Both
    // are held for two frames, then one frame runs with everything released.
    void chord(const char* key) {
        host.input.key("Left Ctrl", true);
        feed.key(key, true);
        frames(2);
        feed.key(key, false);
        feed.key("Left Ctrl", false);
        frames(1);
    }
    CourseGestures& hands() { return first<CourseGestures>(); }
    // Indices into the element list in rising order, whatever the order of selecting, so tests can
    // compare with a plain sorted list.
    std::vector<std::size_t> selection() {
        std::vector<std::size_t> out;
        for (std::size_t i = 0; i < course().count(); ++i)
            if (course().selected(i)) out.push_back(i);
        return out;
    }
    void go() { click("Canvas/Hud/GoButton"); }
    void reset() { click("Canvas/Hud/ResetButton"); }
    // Reaching the exit and dying both take the walker out of the scene, so this says that a run
    // is over and not how it ended. Tests check publishing, a pop-up or a notice next to tell the
    // two apart.
    bool walkerGone() { return host.engine.scene().find("Walker") == nullptr; }
    bool publishOpen() { return button("Canvas/Hud/PublishButton").interactable; }

    std::function<void()> pending;
    // A system of the engine, so its readEvents() is called as part of the frame. It points back
    // to the Editor that owns it.
    struct Feed : sw::System {
        Editor* e;
        void readEvents() override {
            if (e->pending) e->pending();
            // Cleared after the call, so each closure runs in one frame only. Clearing it earlier
            // would destroy the function while it is still running.
            e->pending = nullptr;
        }
    } feedInput;
    // The engine is handed feedInput itself and feedInput holds the address of this Editor, so the
    // object must stay where it is from here on. Call it once per Editor.
    void attach() {
        feedInput.e = this;
        host.engine.addSystem(feedInput);
    }
};

struct EditorTest : ::testing::Test {
    // The member g has already opened the editor by the time SetUp runs. A derived fixture with a
    // SetUp of its own must call this one first, or its drags have no effect.
    void SetUp() override { g.attach(); }
    Editor g;
};

// Spawned elements sit at the spawn point, the origin; their pivot is their foot.
const sw::Vec2 kSpawn{0, 0.2f};

// The exit is part of every new course, so element counts in the other tests start at 1 and the
// first element taken has index 1.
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

// The history built here is start, taken, moved, and start again through the delete zone. Three
// undos walk it back as moved, taken, start, and two redos lead forward to moved, with the
// deletion still ahead.
TEST_F(EditorTest, TakeMoveAndDeleteAreUndoneAndRedoneInOrderAndEachStateIsSaved) {
    const auto start = g.elements();
    g.take("portalsAndMore", "UpArrow");
    const auto taken = g.elements();
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[1].kind, "UpArrow");
    g.drag(kSpawn, {-3.1f, -3.3f});
    const auto moved = g.elements();
    EXPECT_FLOAT_EQ(moved[1].x, -3.0f) << "snapped to the grid";
    EXPECT_FLOAT_EQ(moved[1].y, -3.5f) << "kept inside the course: on the ground";
    EXPECT_EQ(g.file().elements, moved);
    // Letting go inside the delete zone removes the element instead of placing it there. It counts
    // as a single edit, since the first undo below brings the arrow back at its old place and not
    // in the zone.
    g.drag({-3, -3.3f}, {6.1f, 1.6f});  // into the delete zone
    EXPECT_EQ(g.elements(), start);
    EXPECT_EQ(g.file().elements, start);

    g.click("Canvas/Hud/UndoButton");
    EXPECT_EQ(g.elements(), moved);
    // The second of the three undos comes from the keyboard, so the button and Ctrl+Z are shown to
    // walk the same history.
    g.host.input.key("Left Ctrl", true);
    g.feed.key("Z", true);
    g.frames(2);
    g.feed.key("Z", false);
    g.feed.key("Left Ctrl", false);
    g.frames(1);
    EXPECT_EQ(g.elements(), taken);
    g.click("Canvas/Hud/UndoButton");
    EXPECT_EQ(g.elements(), start);
    // Three edits were made and three undone, so nothing is left to undo.
    EXPECT_FALSE(g.button("Canvas/Hud/UndoButton").interactable);
    EXPECT_EQ(g.file().elements, start);

    g.click("Canvas/Hud/RedoButton");
    g.click("Canvas/Hud/RedoButton");
    EXPECT_EQ(g.elements(), moved);
    EXPECT_EQ(g.file().elements, moved);
    // A new edit ends the redo chain.
    g.take("circularSpikes", "Saw");
    EXPECT_FALSE(g.button("Canvas/Hud/RedoButton").interactable);
    // Clicking the greyed-out button must do nothing: the count stays at exit, arrow and saw. If
    // the old chain were still alive, this click would replay the deletion.
    g.click("Canvas/Hud/RedoButton");
    EXPECT_EQ(g.elements().size(), 3u);
}

// Goes through the main menu and back, so the second editor can only know the course from the
// file.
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
    g.take("portalsAndMore", "UpArrow");
    g.drag(kSpawn, {-2, -3.5f});
    g.take("circularSpikes", "Spikes");
    // This point lies in the delete zone, so the spike is gone and just the exit and the arrow are
    // left.
    g.drag(kSpawn, {6, 2});
    ASSERT_EQ(g.elements().size(), 2u);
    g.go();
    EXPECT_FALSE(g.shown("Canvas/Hud/Palette")) << "go collapses the palette";
    // Waits frame by frame until the run ends. The limit of 600 frames keeps a walker that gets
    // stuck from hanging the test; the ASSERT below then reports it.
    for (int i = 0; i < 600 && !g.walkerGone(); ++i) g.frames(1);
    ASSERT_TRUE(g.walkerGone()) << "the walker reached the exit";
    g.frames(1);
    EXPECT_TRUE(g.shown("Canvas/PublishPopUp")) << "the clear run leads straight into the one question";
    EXPECT_TRUE(g.publishOpen());
    // Taken from the file before the pop-up is answered. The replay further down uses this copy,
    // so it plays what was saved and not what the editor still holds.
    const Course kept = g.file();
    EXPECT_TRUE(kept.cleared);
    EXPECT_GT(kept.solution.frames, 100);
    // The -1 is the fallback passed to getInt, so getting it back shows that no progress was
    // stored.
    EXPECT_EQ(g.host.prefs->getInt(prefs::kLevelsUnlocked, -1), -1) << "the editor unlocks no level";

    g.click("Canvas/PublishPopUp/Panel/NoButton");  // back to building: the editor opens again
    g.frames(1);
    EXPECT_FALSE(g.shown("Canvas/PublishPopUp"));
    EXPECT_TRUE(g.shown("Figure"));
    g.frames(3);
    EXPECT_TRUE(g.publishOpen()) << "still cleared: nothing changed";

    // The kept solution proves the course: played again from go, it reaches the exit in its time.
    g.go();
    std::size_t next = 0;
    // Frames count from 1, the first frame after go, as the recorded input does. Two frames beyond
    // the recorded length are allowed for the walker to leave the scene; a run that needs more
    // fails the check after the loop.
    for (int frame = 1; frame <= kept.solution.frames + 2 && !g.walkerGone(); ++frame) {
        // Entries are taken in order, at most one per frame, and only when the frame number
        // matches. The replay therefore relies on rising frame numbers: a second entry for the
        // same frame would never match, and it would block all that follow.
        if (next < kept.solution.input.size() && kept.solution.input[next].frame == frame) {
            const RunStep st = kept.solution.input[next++];
            g.step([&] {
                g.host.input.pointerMoved(px(st.x, st.y));
                // One entry can carry both a press and a release, so these are two separate
                // checks, with the press first.
                if (st.down) g.host.input.pointerButton(true);
                if (st.up) g.host.input.pointerButton(false);
            });
        } else {
            g.frames(1);
        }
    }
    EXPECT_TRUE(g.walkerGone());
    g.frames(1);
    g.click("Canvas/PublishPopUp/Panel/NoButton");
    g.frames(3);
    // The course has been cleared twice by now; a single added element is enough to take that
    // back, in the editor and in the file.
    g.take("PandAI", "Platform");
    EXPECT_FALSE(g.publishOpen()) << "an edit after the clear run locks publishing again";
    EXPECT_FALSE(g.file().cleared);
}

// The walker still reaches the exit here, but the course it started on is no longer the one in the
// editor, so the run proves nothing. The player gets a notice in place of the publish question.
TEST_F(EditorTest, AnEditDuringTheRunLeavesTheCourseUncleared) {
    g.go();
    g.frames(30);
    g.take("PandAI", "Platform");  // the palette can be opened again while the walker walks
    for (int i = 0; i < 600 && !g.walkerGone(); ++i) g.frames(1);
    ASSERT_TRUE(g.walkerGone());
    g.frames(1);
    EXPECT_FALSE(g.publishOpen());
    EXPECT_FALSE(g.shown("Canvas/PublishPopUp"));
    EXPECT_NE(g.first<Notice>().shownText().find("changed during that run"), std::string::npos);
}

TEST_F(EditorTest, ResetBringsTheStandInBackAndTheStandInDiesOfSpikesDraggedOntoIt) {
    g.go();
    // Long enough for the run to be under way, so reset has something to take back.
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

// The tab row and the quick row take turns in the same place. Go folds the big palette away but
// must leave the quick row open.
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
    // A bare MenuGame, because the broken file has to be in place before the editor scene opens.
    menus_test::MenuGame g;
    const fs::path dir = g.prefsDir.path;
    {
        std::ofstream out(dir / kCourseFile);
        // The text breaks off in the middle of the element list, like a file whose writing was cut
        // short.
        out << R"({"version": 1, "elements": [{"kind": "Exit", "x": 6, "y": -3.5}, )";
    }
    g.open("Create Your Own Level");
    EXPECT_TRUE(fs::exists(dir / "course.json.broken-1"));
    // The 12 characters are the start of the broken text, up to the space after the colon. They
    // show that the file set aside is the player's own and not an empty one.
    EXPECT_EQ(test::readText(dir / "course.json.broken-1").substr(0, 12), R"({"version": )");
    EXPECT_TRUE(g.shown("Canvas/Notice"));
    EXPECT_NE(g.first<Notice>().shownText().find("could not be read"), std::string::npos);
    // The editor falls back to a new course, which holds just the exit.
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
    // Each text breaks a different limit. 1e999 is too big for a double, whose largest value is
    // about 1.8e308. The second nests 150000 arrays, too deep for a parser that uses stack for
    // each level. 7.7e97 fits a double but not a float, which ends at about 3.4e38.
    const std::string cases[] = {
        R"({"version":1,"elements":[{"kind":"Exit","x":1e999,"y":0}]})",
        R"({"version":1,"elements":[],"cleared":true,"solution":)" + std::string(150000, '[') +
            std::string(150000, ']') + "}",
        R"({"version":1,"elements":[{"kind":"Exit","x":6,"y":-3.5}],"cleared":true,)"
        R"("solution":{"frames":5,"input":[{"frame":0,"x":7.7e97,"y":0,"down":true}]}})",
    };
    for (const std::string& text : cases)
        for (const char* scene : {"Create Your Own Level", "Play Ur Level", "Publish Ur Level"}) {
            // A new game with its own prefs folder for each of the nine pairs of text and scene.
            // In a shared folder the name ending in -1 would already be taken after the first
            // pair.
            menus_test::MenuGame g;
            const fs::path dir = g.prefsDir.path;
            // The stream is a temporary, so it is flushed and closed at the end of this statement,
            // before the scene reads the file.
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
    // Fills the names from 1 to 999 with empty files, so there is no place left to move the broken
    // file to.
    for (int n = 1; n < 1000; ++n)
        std::ofstream(dir / ("course.json.broken-" + std::to_string(n)));  // every name taken
    g.open("Create Your Own Level");
    EXPECT_NE(g.first<Notice>().shownText().find("will not be saved"), std::string::npos);
    // Makes an edit, which would normally be saved. The file must still hold the broken text byte
    // for byte, since it is the only copy the player has.
    g.first<CourseEditor>().Take("Saw");
    g.frames(2);
    EXPECT_EQ(test::readText(dir / kCourseFile), broken);
}

// Follows a course all the way: build, clear, answer yes, copy the code, then import it in a
// second game. Clearing has to come first, as the publish question and the code depend on it.
TEST_F(EditorTest, PublishShowsTheCodeCopiesItAndAFreshEditorImportsIt) {
    g.take("portalsAndMore", "UpArrow");
    g.drag(kSpawn, {-2, -3.5f});
    g.go();
    for (int i = 0; i < 600 && !g.walkerGone(); ++i) g.frames(1);
    g.frames(1);
    ASSERT_TRUE(g.publishOpen());
    EXPECT_TRUE(g.shown("Canvas/PublishPopUp"));
    g.click("Canvas/PublishPopUp/Panel/YesButton");
    ASSERT_TRUE(g.runUntil("Publish Ur Level"));
    const auto built = g.file().elements;
    const std::string code = g.first<CoursePublish>().code();
    // The publish screen must show the code of the saved course, so both sides are worked out from
    // the same file.
    EXPECT_EQ(code, encodeShareCode(g.file()));
    EXPECT_NE(g.host.engine.scene().find("UpArrow"), nullptr) << "the finished course is shown";
    g.click("Canvas/Hud/Card/CopyButton");
    EXPECT_EQ(g.host.clipboard.text(), code);

    // Another player, another prefs folder.
    menus_test::MenuGame other;
    other.open("Create Your Own Level");
    // Has the outline of a share code but no valid content, so the import has to refuse it and
    // leave the course alone.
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
    // Opening the editor first leaves an uncleared course in the file, so the publish screen has a
    // course and still gives no code.
    g.open("Create Your Own Level");
    g.open("Publish Ur Level");
    EXPECT_TRUE(g.shown("Canvas/Hud/Locked"));
    EXPECT_TRUE(g.first<CoursePublish>().code().empty());
    EXPECT_FALSE(g.button("Canvas/Hud/Card/CopyButton").interactable);
}

TEST_F(EditorTest, TheCourseIsPlayedAsALevelUnderTheLevelRulesAndLeadsBack) {
    g.take("circularSpikes", "Spikes");
    // On the ground in the walker's way, so the run below ends in death and not at the exit.
    g.drag(kSpawn, {-2, -3.5f});
    g.click("Canvas/Hud/PlayButton");
    ASSERT_TRUE(g.runUntil("Play Ur Level"));
    ASSERT_NE(g.host.engine.scene().find("Exit"), nullptr);
    EXPECT_EQ(g.host.engine.scene().find("Exit")->tag(), "ExitGroundAtLastLevel");
    // Starts the walker directly on the Player component, without going through a button.
    g.first<Player>().SetGoOnClick();
    g.frames(240);
    EXPECT_EQ(g.host.engine.scene().find("Walker"), nullptr) << "the spikes kill the level walker";
    EXPECT_TRUE(g.shown("Canvas/DeathPopUp"));
    g.click("Canvas/DeathPopUp/Panel/CloseButton");
    g.click("Canvas/Hud/EditorButton");
    ASSERT_TRUE(g.runUntil("Create Your Own Level"));
    EXPECT_EQ(g.first<CourseEditor>().course().elements.size(), 2u);
}

// Both pieces get the same drag, one unit right and one up. The plank follows from x -2 to x -1,
// while the platform, which could be moved in the editor, stays at x 2.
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

// The new course is used as it is, with nothing but the exit in it, so the walker reaches it
// unaided.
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


// The elements below stand apart on the ground and in the air; the exit is element 0.
struct Built : EditorTest {
    // Elements are taken straight through the CourseEditor here, without the palette. Each one is
    // dragged away before the next is taken, because they all appear at the same point and would
    // cover each other. The resulting indices 1, 2 and 3 are what the tests below rely on.
    void SetUp() override {
        EditorTest::SetUp();
        g.course().Take("Saw");  // 1 at the spawn point
        g.drag(kSpawn, {-4, 0});
        g.course().Take("Block");  // 2
        g.drag(kSpawn, {-2, 0});
        g.course().Take("UpArrow");  // 3
        g.drag(kSpawn, {2, -3.5f});
        // Lets each test begin with nothing selected, whatever the taking and dragging left
        // behind.
        g.course().clearSelection();
        g.frames(1);
    }
};

TEST_F(Built, TapSelectsOneShiftAndALongPressAddAndABoxTakesWhatLiesInIt) {
    struct Case {
        const char* gesture;
        std::function<void(Editor&)> act;
        std::vector<std::size_t> selected;
    };
    // Each gesture starts from an empty selection and is checked against element indices. The
    // first box runs from (-5, -1) to (-1, 1), so it holds the saw at (-4, 0) and the block at
    // (-2, 0) but not the arrow at (2, -3.5).
    const Case cases[] = {
        {"tap", [](Editor& e) { e.tap({-4, 0.3f}); }, {1}},
        {"tap another", [](Editor& e) { e.tap({-4, 0.3f}), e.tap({-2, 0.3f}); }, {2}},
        {"tap empty ground", [](Editor& e) { e.tap({-4, 0.3f}), e.tap({0, 2.5f}); }, {}},
        {"shift adds",
         [](Editor& e) {
             e.tap({-4, 0.3f});
             e.host.input.key("Left Shift", true);
             e.tap({2, -3.3f});
             e.host.input.key("Left Shift", false);
         },
         {1, 3}},
        {"shift takes out again",
         [](Editor& e) {
             // The plain tap gives {1}, the shift tap on the arrow makes it {1, 3}, and the shift
             // tap on the saw takes 1 out again, which leaves {3}.
             e.tap({-4, 0.3f});
             e.host.input.key("Left Shift", true);
             e.tap({2, -3.3f}), e.tap({-4, 0.3f});
             e.host.input.key("Left Shift", false);
         },
         {3}},
        {"long press adds", [](Editor& e) { e.tap({-4, 0.3f}), e.tap({-2, 0.3f}, 40); }, {1, 2}},
        {"box", [](Editor& e) { e.drag({-5, -1}, {-1, 1}); }, {1, 2}},
        {"box over everything", [](Editor& e) { e.drag({-6.9f, -3.9f}, {6.9f, 3}); }, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        g.course().clearSelection();
        c.act(g);
        EXPECT_EQ(g.selection(), c.selected) << c.gesture;
    }
    EXPECT_EQ(g.elements().size(), 4u) << "selecting changes nothing";
    EXPECT_FALSE(g.course().course().cleared);
}

TEST_F(Built, TheSelectionMovesTurnsDuplicatesAndDeletesTogetherEachOneUndoStep) {
    // The drag starts on empty ground, so it draws a selection box. Starting on an element would
    // move that element instead.
    g.drag({-5, -1}, {-1, 1});  // the saw and the block
    ASSERT_EQ(g.selection(), (std::vector<std::size_t>{1, 2}));
    const auto start = g.elements();
    struct Case {
        const char* edit;
        std::function<void(Editor&)> act;
        std::size_t count;
    };
    // Four elements exist and two are selected, so copying gives 4 + 2 = 6 and deleting gives 4 -
    // 2 = 2. The moving cases take hold of the block alone, and the saw has to come along.
    const Case cases[] = {
        {"move", [](Editor& e) { e.drag({-2, 0.3f}, {-1, 1.3f}); }, 4},
        {"turn left by key", [](Editor& e) { e.holdKey("Q", 1); }, 4},
        {"turn right by key", [](Editor& e) { e.holdKey("E", 1); }, 4},
        {"duplicate by keys", [](Editor& e) { e.chord("D"); }, 6},
        {"copy and paste", [](Editor& e) { e.chord("C"), e.chord("V"); }, 6},
        {"delete by key", [](Editor& e) { e.holdKey("Delete", 1); }, 2},
        {"into the bin", [](Editor& e) { e.drag({-2, 0.3f}, {6.1f, 1.6f}); }, 2},
    };
    for (const Case& c : cases) {
        // Selects the pair afresh for each case, since the case before may have left the copies or
        // nothing at all selected.
        g.course().clearSelection();
        g.drag({-5, -1}, {-1, 1});
        ASSERT_EQ(g.selection().size(), 2u) << c.edit;
        const auto before = g.elements();
        const auto undoBefore = g.button("Canvas/Hud/UndoButton").interactable;
        (void)undoBefore;
        c.act(g);
        const auto after = g.elements();
        EXPECT_EQ(after.size(), c.count) << c.edit;
        EXPECT_NE(after, before) << c.edit;
        EXPECT_EQ(g.file().elements, after) << c.edit << ": saved";
        // A single click has to bring back both elements. If each element were recorded on its
        // own, the list would differ from the one before the edit.
        g.click("Canvas/Hud/UndoButton");
        EXPECT_EQ(g.elements(), before) << c.edit << " is one step of undo";
        g.click("Canvas/Hud/RedoButton");
        EXPECT_EQ(g.elements(), after) << c.edit << " comes back with redo";
        // Takes the edit back once more after the redo, so the next case finds the same four
        // elements. The last check of the test confirms that nothing added up over the cases.
        g.click("Canvas/Hud/UndoButton");
    }
    EXPECT_EQ(g.elements(), start);
}

TEST_F(Built, TurningKeepsToFifteenDegreeStepsByKeyHandleAndSecondFinger) {
    g.tap({-4, 0.3f});  // the saw alone
    g.holdKey("Q", 1);
    EXPECT_EQ(g.elements()[1].angle, 15);
    // Two turns of 15 degrees to the right from 15 give -15, which is stored as 345: angles are
    // kept in the range from 0 up to 360.
    g.holdKey("E", 1), g.holdKey("E", 1);
    EXPECT_EQ(g.elements()[1].angle, 345);
    // The remainder brings the angle to the nearest turn around zero, so 345 and -15 both compare
    // as -15, whichever form the scene reports.
    EXPECT_NEAR(std::remainder(g.host.engine.scene().find("Saw")->transform().rotation(), 360.0f), -15, 1e-3)
        << "shown turned";
    // The handle: dragged a quarter turn round the element's middle, with a wobble.
    sw::Vec2 handle;
    ASSERT_TRUE(g.hands().turnHandleAt(handle));
    const sw::Vec2 centre = g.course().selectionCentre();
    // The handle's distance and direction from the middle of the selection. The target below keeps
    // the distance and changes only the direction.
    const float r = std::hypot(handle.x - centre.x, handle.y - centre.y);
    const float from = std::atan2(handle.y - centre.y, handle.x - centre.x);
    // A quarter turn of 1.5708 radians plus 0.05, which is nearly 3 degrees. From 345 that comes
    // to about 438, the nearest multiple of 15 is 435, and a full turn less is 75.
    const float to = from + 1.5708f + 0.05f;
    g.drag(handle, {centre.x + r * std::cos(to), centre.y + r * std::sin(to)});
    EXPECT_EQ(g.elements()[1].angle, 75) << "345 + 90, snapped";
    // Two fingers: the second one turns what the first holds, 45 degrees.
    g.step([&] {
        g.host.input.pointerMoved(px(-4, 0.3f));
        g.host.input.pointerButton(true);
    });
    // The first finger has to be holding the saw before the second one comes down. From here it
    // rests at (-4, 0.5), the point the second finger circles.
    g.step([&] { g.host.input.pointerMoved(px(-4, 0.5f)); });
    g.step([&] { g.host.input.touchEvent(1, px(-2, 0.5f), sw::TouchPhase::began); });
    // The second finger starts 2 units to the right of the first and goes round it in five steps
    // of 9 degrees, up to 45 degrees. The angle goes from 75 to 120.
    for (int i = 1; i <= 5; ++i) {
        const float a = 0.7854f * i / 5;
        g.step([&] { g.host.input.touchEvent(1, px(-4 + 2 * std::cos(a), 0.5f + 2 * std::sin(a)), sw::TouchPhase::moved); });
    }
    // Lifts at the point where the circle ended: 2 times the cosine of 45 degrees is 1.414, and
    // the sine is the same.
    g.step([&] { g.host.input.touchEvent(1, px(-4 + 1.414f, 0.5f + 1.414f), sw::TouchPhase::ended); });
    g.step([&] { g.host.input.pointerButton(false); });
    g.frames(1);
    EXPECT_EQ(g.elements()[1].angle, 120);
    // Each turn is a step of its own.
    g.click("Canvas/Hud/UndoButton");
    EXPECT_EQ(g.elements()[1].angle, 75);
    EXPECT_EQ(g.file().elements[1].angle, 75);
}

TEST_F(EditorTest, ADragFromThePaletteCarriesANewElementWhereItIsLetGoAndATapStillTakesOne) {
    if (g.shown("Canvas/Hud/PaletteTab")) g.click("Canvas/Hud/PaletteTab/TabRow/UpButton");
    g.click("Canvas/Hud/Palette/circularSpikesbutton");
    sw::Vec2 at;
    // Finds the middle of the drag in pixels, not world units, so the button's position goes to
    // the pointer as it is, while the target goes through px().
    ASSERT_TRUE(g.host.ui->locate("Canvas/Hud/Palette/circularSpikes/Saw", at));
    g.step([&] {
        g.host.input.pointerMoved(at);
        g.host.input.pointerButton(true);
    });
    // The pointer leaves the button while pressed and ends over world point (-3, 1), which is
    // pixel (660, 640).
    for (int i = 1; i <= 10; ++i)
        g.step([&] { g.host.input.pointerMoved({at.x + (px(-3, 1).x - at.x) * i / 10, at.y + (px(-3, 1).y - at.y) * i / 10}); });
    g.step([&] { g.host.input.pointerButton(false); });
    g.frames(1);
    ASSERT_EQ(g.elements().size(), 2u) << "one element, not a second one from the button's click";
    EXPECT_EQ(g.elements()[1].kind, "Saw");
    EXPECT_FLOAT_EQ(g.elements()[1].x, -3);
    EXPECT_FLOAT_EQ(g.elements()[1].y, 1);
    EXPECT_EQ(g.file().elements, g.elements());
    // One undo takes the saw away altogether. If taking and carrying were two steps, it would
    // still be there at the spawn point.
    g.click("Canvas/Hud/UndoButton");
    EXPECT_EQ(g.elements().size(), 1u) << "taking and carrying it is one step";
    // The palette is still open after the carry, so the same button can be clicked at once.
    // Pressed and released in place, it takes an element as usual.
    g.click("Canvas/Hud/Palette/circularSpikes/Saw");
    EXPECT_EQ(g.elements().size(), 2u);
}

TEST_F(EditorTest, AClearRunInThePlaySceneCountsForPublishingUntilTheNextEdit) {
    g.click("Canvas/Hud/PlayButton");
    ASSERT_TRUE(g.runUntil("Play Ur Level"));
    g.frames(400);
    g.first<Player>().SetGoOnClick();
    for (int i = 0; i < 900 && !g.shown("Canvas/Finished"); ++i) g.frames(1);
    ASSERT_TRUE(g.shown("Canvas/Finished"));
    g.frames(1);
    // The play scene writes the result into the course file, and the editor learns of it from
    // there when it opens below.
    EXPECT_TRUE(g.file().cleared);
    g.click("Canvas/Finished/Panel/EditorButton");
    ASSERT_TRUE(g.runUntil("Create Your Own Level"));
    g.frames(2);
    EXPECT_TRUE(g.publishOpen());
    EXPECT_FALSE(g.shown("Canvas/Hud/LockedHint"));
    g.take("circularSpikes", "Saw");
    EXPECT_FALSE(g.publishOpen());
}

}  // namespace

namespace {

// A course file written straight, then played as a level.
struct Played : ::testing::Test {
    menus_test::MenuGame g;
    // Writes the file first and opens the scene afterwards, as the scene reads the course when it
    // opens. A test has to call this before it looks for any object.
    void play(const Course& c) {
        std::ofstream(g.prefsDir.path / kCourseFile) << courseToText(c);
        g.open("Play Ur Level");
        g.frames(2);
    }
};

TEST_F(Played, EachPortalEntranceLeadsToTheExitOfItsOwnPair) {
    // The values of an element are kind, x, y, angle, a list of points and the portal pair. The
    // exits are listed in another order than the entrances, 2, 0, 1 against 0, 1, 2, so matching
    // by position in the list would fail: pair 0 leads from x -4 to x 3, not to x 2.
    Course c = newCourse();
    c.elements.push_back({"PortalIn", -4, -3.5f, 0, {}, 0});
    c.elements.push_back({"PortalIn", -2, -3.5f, 0, {}, 1});
    c.elements.push_back({"PortalIn", 0, -3.5f, 0, {}, 2});
    c.elements.push_back({"PortalOut", 2, 1, 0, {}, 2});
    c.elements.push_back({"PortalOut", 3, 2, 0, {}, 0});
    c.elements.push_back({"PortalOut", 4, 3, 0, {}, 1});
    play(c);
    std::map<float, float> leadsTo;  // entrance x → exit x
    for (const auto& o : g.host.engine.scene().objects())
        if (auto* portal = o->getComponent<PortalController>()) {
            // ASSERT and not EXPECT, because the next line follows the pointer.
            ASSERT_TRUE(portal->Portal) << "every entrance has its exit";
            leadsTo[o->transform().position().x] = portal->Portal->transform().position().x;
            EXPECT_EQ(portal->Player.get(), g.host.engine.scene().find("Walker"));
        }
    EXPECT_EQ(leadsTo, (std::map<float, float>{{-4, 3}, {-2, 4}, {0, 2}}));
}

// The game's rule: towards the current flag at its speed; within 6 units of it, a flag drawn at
// random becomes the target.
TEST_F(Played, AMovingPlatformHeadsForItsFlagsUnderTheGamesRules) {
    Course c = newCourse();
    // The platform starts midway between its two flags, 7 units from each.
    c.elements.push_back({"MovingPlatform", 0, 1, 0, {{-7, 1}, {7, 1}}});
    play(c);
    sw::SceneObject* platform = g.host.engine.scene().find("MovingPlatform");
    ASSERT_NE(platform, nullptr);
    auto* moving = platform->getComponent<MovementSupport>();
    ASSERT_NE(moving, nullptr);
    ASSERT_EQ(moving->waypoints.size(), 2u);
    EXPECT_TRUE(moving->enabled());
    EXPECT_FLOAT_EQ(moving->waypoints[1]->transform().position().x, 7);
    // Seven units is more than the 6 at which a flag is drawn at random, so the platform is sure
    // to set off to the left. Later the target depends on chance, and the test can only check that
    // the platform stays between the flags.
    g.frames(20);
    EXPECT_LT(platform->transform().position().x, -0.5f) << "towards the first flag, 7 units away";
    g.frames(300);
    EXPECT_GE(platform->transform().position().x, -7);
    EXPECT_LE(platform->transform().position().x, 7);
    EXPECT_EQ(g.errors(), 0);
}

}  // namespace

namespace {

struct Courses : EditorTest {
    CourseList& list() { return g.first<CourseList>(); }
    std::vector<std::string> names() {
        // The names come in the order of the list, so the position of a name here is also the
        // number to pass to row().
        std::vector<std::string> out;
        for (const CourseEntry& c : list().courses()) out.push_back(c.name);
        return out;
    }
    void open() { g.click("Canvas/Hud/CoursesButton"); }
    // Rows count from 0. A click picks the course that the buttons pressed afterwards work on.
    void row(int i) { g.click("Canvas/Courses/Panel/Row" + std::to_string(i)); }
    void press(const std::string& b) { g.click("Canvas/Courses/Panel/" + b); }
    void type(const std::string& text) {
        // Typed text goes in through step() like the pointer, so it arrives while a frame reads
        // its events.
        g.step([&] { g.host.input.textTyped(text); });
    }
};

TEST_F(Courses, NewOpenRenameDuplicateAndDeleteEachWorkOnAFileOfItsOwn) {
    g.take("circularSpikes", "Saw");
    const auto first = g.elements();
    open();
    EXPECT_EQ(names(), (std::vector<std::string>{"My course"}));
    press("NewButton");
    EXPECT_FALSE(g.shown("Canvas/Courses")) << "the new course is open at once";
    EXPECT_EQ(g.elements().size(), 1u) << "a new course holds just its exit";
    EXPECT_EQ(g.course().file(), "course-2.json");
    EXPECT_TRUE(fs::exists(g.prefsDir.path / "course-2.json"));
    g.take("portalsAndMore", "UpArrow");

    struct Case {
        const char* step;
        std::function<void()> act;
        std::vector<std::string> listed;
    };
    // The cases build on each other and can't be reordered: the first opens the list, which stays
    // open for the rest, and each later one works on the rows the one before left.
    const Case cases[] = {
        {"listed", [&] { open(); }, {"My course", "New course"}},
        {"rename by typing",
         [&] {
             row(1);
             press("RenameButton");
             // A failed ASSERT in this lambda leaves the lambda only. The loop goes on and then
             // reports the names that don't match.
             ASSERT_TRUE(g.host.input.textWanted()) << "a phone shows its keyboard";
             // "New course" has 10 characters, so 12 presses clear the field, and the two extra
             // ones must do no harm on empty text.
             for (int i = 0; i < 12; ++i) g.holdKey("Backspace", 1);
             // Dropping the '&' leaves the spaces on both sides of it, which is why the expected
             // name has two.
             type("Pit & run");  // '&' is not a letter of names
             g.holdKey("Return", 1);
         },
         {"My course", "Pit  run"}},
        {"duplicate", [&] { row(0), press("DuplicateButton"); }, {"My course", "Pit  run", "My course copy"}},
        {"delete asks first, keep",
         [&] {
             // Row 2 is the copy made in the case before. Keeping it must leave all three names in
             // place.
             row(2), press("DeleteButton");
             EXPECT_TRUE(g.shown("Canvas/Courses/Confirm"));
             g.click("Canvas/Courses/Confirm/Panel/KeepButton");
         },
         {"My course", "Pit  run", "My course copy"}},
        {"delete", [&] { row(2), press("DeleteButton"), g.click("Canvas/Courses/Confirm/Panel/DeleteButton"); },
         {"My course", "Pit  run"}},
    };
    for (const Case& c : cases) {
        c.act();
        EXPECT_EQ(names(), c.listed) << c.step;
    }
    EXPECT_FALSE(g.host.input.textWanted());
    // Deleting takes the copy's file off the disk as well as its row off the list.
    EXPECT_FALSE(fs::exists(g.prefsDir.path / "course-3.json"));
    EXPECT_EQ(g.course().course().name, "Pit  run") << "the open course was renamed";
    // Open the first again: its saw is there, and the editor comes back to it next time.
    row(0), press("OpenButton");
    EXPECT_EQ(g.elements(), first);
    g.click("Canvas/Hud/MenuButton");
    ASSERT_TRUE(g.runUntil("Main Menu"));
    g.click("Canvas/Corner/EditorButton");
    ASSERT_TRUE(g.runUntil("Create Your Own Level"));
    EXPECT_EQ(g.course().file(), "course.json");
    EXPECT_EQ(g.elements(), first);
}

TEST_F(Courses, DeletingTheOpenCourseOpensAnotherAndTheLastOneMakesANewOne) {
    open();
    press("NewButton");
    open();
    // Row 1 is the new course, the one now open in the editor, so the editor has to switch to the
    // course that remains.
    row(1), press("DeleteButton"), g.click("Canvas/Courses/Confirm/Panel/DeleteButton");
    EXPECT_EQ(g.course().file(), "course.json");
    EXPECT_EQ(names(), (std::vector<std::string>{"My course"}));
    // Now the only course goes. The list must not end up empty, as the editor needs a course to
    // show.
    row(0), press("DeleteButton"), g.click("Canvas/Courses/Confirm/Panel/DeleteButton");
    EXPECT_EQ(names().size(), 1u) << "a fresh course takes its place";
    EXPECT_EQ(g.elements().size(), 1u);
    EXPECT_EQ(g.errors(), 0);
}

TEST(CourseShelf, ADamagedCourseFileIsKeptAsideAndTheRestAreStillListed) {
    menus_test::MenuGame g;
    const fs::path dir = g.prefsDir.path;
    Course a = newCourse(), b = newCourse();
    a.name = "Alpha";
    b.name = "Gamma";
    std::ofstream(dir / "course.json") << courseToText(a);
    // Broken off in the middle, and placed between two good files to show that the reading goes on
    // after it.
    std::ofstream(dir / "course-2.json") << R"({"version": 2, "elements": [)";
    std::ofstream(dir / "course-3.json") << courseToText(b);
    std::ofstream(dir / "course-x.json") << courseToText(b);  // not a course file name: left alone
    g.open("Create Your Own Level");
    g.click("Canvas/Hud/CoursesButton");
    std::vector<std::string> listed;
    for (const CourseEntry& c : g.first<CourseList>().courses()) listed.push_back(c.file + " " + c.name);
    // The damaged file and the one with the odd name are both missing from the list, and the two
    // good ones keep their order.
    EXPECT_EQ(listed, (std::vector<std::string>{"course.json Alpha", "course-3.json Gamma"}));
    EXPECT_TRUE(fs::exists(dir / "course-2.json.broken-1"));
    EXPECT_NE(g.first<Notice>().shownText().find("could not be read"), std::string::npos);
    EXPECT_EQ(g.errors(), 1) << "one line, naming the file";
}

TEST_F(Courses, AnImportedCodeBecomesANewCourseAndLeavesTheOpenOneAlone) {
    g.take("circularSpikes", "Saw");
    const auto mine = g.elements();
    Course shared = newCourse();
    shared.name = "Friday";
    // Turned by 30 degrees, so the comparison after the import also covers the angle. The values
    // left out take their defaults.
    shared.elements.push_back({"UpArrow", -2, -3.5f, 30});
    g.host.clipboard.setText(encodeShareCode(shared));
    g.click("Canvas/Hud/ImportButton");
    EXPECT_EQ(g.elements(), shared.elements);
    EXPECT_EQ(g.course().course().name, "Friday");
    // The import went into the next free file, so course.json can still hold the course with the
    // saw, which is read back below.
    EXPECT_EQ(g.course().file(), "course-2.json");
    Course kept;
    std::string notice;
    ASSERT_EQ(readCourseFile(g.host.engine, "course.json", kept, notice), CourseFileState::restored);
    EXPECT_EQ(kept.elements, mine) << "the course being built is untouched";
    EXPECT_FALSE(g.button("Canvas/Hud/UndoButton").interactable) << "a course of its own, no history";
}

}  // namespace

namespace {

TEST_F(Played, TheBoulderFallsOnceTheWalkerReachesItsPlate) {
    Course c = newCourse();
    // The boulder hangs at (0, 2), and its one point is the plate at x -4 on the ground, which the
    // walker passes on its way right.
    c.elements.push_back({"Boulder", 0, 2, 0, {{-4, -3.5f}}});
    play(c);
    sw::SceneObject* boulder = g.host.engine.scene().find("Boulder");
    ASSERT_NE(boulder, nullptr);
    g.frames(60);
    EXPECT_FLOAT_EQ(boulder->transform().position().y, 2) << "held until the walker comes";
    g.first<Player>().SetGoOnClick();
    // Stops as soon as the walker has reached the plate, or after 120 frames. The walker is
    // followed without a null check, so it must stay in the scene during this loop.
    for (int i = 0; i < 120 && g.host.engine.scene().find("Walker")->transform().position().x < -4; ++i) g.frames(1);
    // Gives the boulder 30 frames to fall; more than half a unit has to show by then.
    g.frames(30);
    EXPECT_LT(boulder->transform().position().y, 1.5f) << "released at the plate";
}

TEST_F(EditorTest, WhatMovesByItselfStandsStillWhileBuildingMovesInATestRunAndGoesBackAtReset) {
    g.course().Take("MovingPlatform");
    g.course().Take("Boulder");
    g.frames(2);
    const auto placed = g.elements();
    // Both lambdas search the scene on each call, so no pointer to an object is kept across go and
    // reset.
    auto platform = [&] { return g.host.engine.scene().find("MovingPlatform"); };
    auto boulder = [&] { return g.host.engine.scene().find("Boulder"); };
    const sw::Vec3 p0 = platform()->transform().position(), b0 = boulder()->transform().position();
    g.frames(60);
    EXPECT_EQ(platform()->transform().position(), p0) << "still while the course is built";
    g.go();
    g.frames(200);
    EXPECT_NE(platform()->transform().position(), p0);
    EXPECT_NE(boulder()->transform().position(), b0) << "the walker passed the plate";
    // Motion in a run belongs to the scene objects alone. If it reached the element list, each
    // test run would change the course, its file and its cleared state.
    EXPECT_EQ(g.elements(), placed) << "moving by itself is no edit";
    g.reset();
    g.frames(2);
    EXPECT_EQ(platform()->transform().position(), p0);
    EXPECT_EQ(boulder()->transform().position(), b0);
    // Waits again after the reset, because a boulder that went back but was still released would
    // fall during these frames.
    g.frames(60);
    EXPECT_EQ(boulder()->transform().position(), b0) << "held again";
}

TEST_F(EditorTest, PortalsTakeTheFirstFreePairAndAFourthPairIsRefused) {
    // The first three entrances get pairs 0, 1 and 2, and the fourth finds none free. Entrances
    // and exits are counted apart, so the exit taken next still gets pair 0.
    for (int i = 0; i < 4; ++i) g.course().Take("PortalIn");
    g.course().Take("PortalOut");
    std::vector<std::pair<std::string, int>> pairs;
    for (const PlacedElement& e : g.elements())
        if (isPortal(e.kind)) pairs.emplace_back(e.kind, e.pair);
    EXPECT_EQ(pairs, (std::vector<std::pair<std::string, int>>{{"PortalIn", 0}, {"PortalIn", 1}, {"PortalIn", 2}, {"PortalOut", 0}}));
    EXPECT_NE(g.first<Notice>().shownText().find("three portal pairs"), std::string::npos);
    // A copy of an entrance takes a free colour too, or is refused whole.
    g.course().clearSelection();
    // Element 1 is the first entrance. All three entrance pairs are in use, so the copy is refused
    // and the count stays at 5: the exit, three entrances and one portal exit.
    g.course().select(1, true);
    g.course().DuplicateSelection();
    EXPECT_EQ(g.elements().size(), 5u);
    // The second boulder is refused: a course holds one at most.
    g.course().Take("Boulder");
    g.course().Take("Boulder");
    const auto now = g.elements();
    EXPECT_EQ(std::count_if(now.begin(), now.end(), [](const PlacedElement& e) { return e.kind == "Boulder"; }), 1);
}

}  // namespace
