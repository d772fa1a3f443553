#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "editor/course.h"
#include "editor/course_editor.h"
#include "editor/course_world.h"
#include "editor/notice.h"
#include "menus/menu_game.h"
#include "prefs/user_files.h"
#include "render/render_system.h"

using namespace stepwise;
namespace fs = std::filesystem;

namespace {

// What the overlay above every scene says this frame.
bool showsText(menus_test::MenuGame& g, const std::string& text) {
    g.host.render->buildFrame();
    for (const auto& c : g.host.render->lastFrame().commands())
        for (const auto& run : c.runs)
            if (run.text == text) return true;
    return false;
}

Course onDisk(const fs::path& dir) {
    Course c;
    std::string error;
    EXPECT_TRUE(courseFromText(test::readText(dir / kCourseFile), knownCourseKind, c, error)) << error;
    return c;
}

bool holds(const Course& c, const std::string& kind) {
    for (const PlacedElement& e : c.elements)
        if (e.kind == kind) return true;
    return false;
}

menus_test::MenuGame::Tweak on(const fs::path& dir) {
    return [dir](sw::HostOptions& o) { o.prefsDir = dir; };
}

// Two copies of the game on one folder: the second reads the course, says that its changes are
// not saved, and leaves the first one's course alone.
TEST(CourseFiles, TheSecondCopyOnOneFolderSaysSoAndNeverWritesTheCourse) {
    test::TempDir shared;
    menus_test::MenuGame first(sw::Application::Platform::desktop, on(shared.path));
    first.open("Create Your Own Level");
    first.first<CourseEditor>().Take("Saw");
    first.frames(1);

    menus_test::MenuGame second(sw::Application::Platform::desktop, on(shared.path));
    second.open("Create Your Own Level");
    EXPECT_TRUE(holds(second.first<CourseEditor>().course(), "Saw")) << "it reads the first copy's course";
    EXPECT_EQ(second.first<Notice>().shownText(),
              "Changes to this course are not saved: another copy of the game is running.");
    second.first<CourseEditor>().Take("UpArrow");
    second.frames(1);
    // One line for the store and the course, which are kept from the disk for one reason.
    const std::string notice = "Progress and the course are not saved: another copy of the game is running";
    EXPECT_TRUE(showsText(second, notice));
    EXPECT_FALSE(showsText(second, "Progress is not saved: another copy of the game is running"));
    EXPECT_FALSE(showsText(first, notice));

    first.first<CourseEditor>().Take("Spikes");
    first.frames(1);
    second.host.shutdown();
    first.host.shutdown();
    const Course kept = onDisk(shared.path);
    EXPECT_TRUE(holds(kept, "Saw") && holds(kept, "Spikes"));
    EXPECT_FALSE(holds(kept, "UpArrow"));
}

// A course that cannot be written (a full disk, through the files' writer) stays in memory:
// every scene reads it, the player is told above every scene, and it reaches the disk on the
// first try that works.
TEST(CourseFiles, ACourseThatCannotBeWrittenIsShownKeptAndWrittenOnceItCanBe) {
    menus_test::MenuGame g;
    g.open("Create Your Own Level");
    const fs::path dir = g.prefsDir.path;
    g.host.userFiles->flush();
    const std::string before = test::readText(dir / kCourseFile);
    bool full = true;
    g.host.userFiles->setWriter([&](const fs::path& file, const std::string& text, std::string& error) {
        if (full) return error = "cannot write " + file.string() + ".tmp-1-2: No space left on device", false;
        std::ofstream(file) << text;
        return true;
    });
    g.first<CourseEditor>().Take("Saw");
    g.frames(1);
    const std::string notice = "The course is not saved: the save file cannot be written";
    EXPECT_TRUE(showsText(g, notice));
    EXPECT_EQ(test::readText(dir / kCourseFile), before) << "the file on the disk is left whole";
    EXPECT_EQ(g.errors(), 1) << "one line in the log";

    g.open("Play Ur Level");
    EXPECT_NE(g.find("Saw"), nullptr) << "the course played is the one shown in the editor";
    EXPECT_TRUE(showsText(g, notice));
    full = false;
    g.frames(90);  // past the wait after the failure
    g.host.userFiles->waitForWrites();  // the frames run faster than the writer's thread may
    EXPECT_TRUE(holds(onDisk(dir), "Saw"));
    EXPECT_FALSE(showsText(g, notice));
}

// What is written always reads back: a course the next start would set aside is not written
// over one that reads.
TEST(CourseFiles, ACourseThatWouldNotReadBackIsNeverWrittenOverOneThatDoes) {
    menus_test::MenuGame g;
    g.open("Create Your Own Level");
    g.host.userFiles->waitForWrites();
    const std::string before = test::readText(g.prefsDir.path / kCourseFile);
    Course c = newCourse();
    c.elements.push_back({"Rocket", 0, 0});
    EXPECT_FALSE(writeCourseFile(g.host.engine, c));
    writeCourseFileInBackground(g.host.engine, c);
    g.host.userFiles->waitForWrites();
    EXPECT_EQ(test::readText(g.prefsDir.path / kCourseFile), before);
    EXPECT_EQ(g.errors(), 2);
    EXPECT_TRUE(g.host.log.contains(
        "the course is not saved, as it would not read back: elements[1]: no element 'Rocket' in this game"));
}

// A folder that cannot hold the files is named for what it is, for the store and the course.
TEST(CourseFiles, AFolderThatCannotBeUsedIsNamedAndTheEditorStillWorks) {
    test::TempDir dir;
    std::ofstream(dir.path / "in-the-way") << "a file where the folder should be";
    menus_test::MenuGame g(sw::Application::Platform::desktop, on(dir.path / "in-the-way" / "prefs"));
    g.open("Create Your Own Level");
    g.first<CourseEditor>().Take("Saw");
    g.frames(1);
    EXPECT_TRUE(holds(g.first<CourseEditor>().course(), "Saw"));
    EXPECT_EQ(g.first<Notice>().shownText(), "Changes to this course are not saved: the save folder cannot be used.");
    EXPECT_TRUE(showsText(g, "Progress and the course are not saved: the save folder cannot be used"));
}

}  // namespace
