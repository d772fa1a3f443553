#include <gtest/gtest.h>

#include <fstream>
#include <utility>
#include <vector>

#include "core/log.h"
#include "prefs/atomic_file.h"
#include "prefs/user_files.h"
#include "support/headless.h"

namespace {

namespace fs = std::filesystem;

TEST(UserFiles, ABackgroundWriteIsWhatEveryLaterCallFinds) {
    test::TempDir dir;
    sw::Log log;
    log.setEcho(false);
    {
        sw::UserFiles files(dir.path / "data", log);
        files.writeInBackground("a.json", "first");
        std::string text, error;
        ASSERT_TRUE(files.read("a.json", text, error)) << error;
        EXPECT_EQ(text, "first");

        // A write made after one in the background lands after it.
        files.writeInBackground("a.json", "second");
        ASSERT_TRUE(files.write("a.json", "third", error)) << error;
        ASSERT_TRUE(files.read("a.json", text, error));
        EXPECT_EQ(text, "third");

        // Two files handed over one after the other are both written.
        files.writeInBackground("b.json", "b");
        files.writeInBackground("c.json", "c");
        EXPECT_TRUE(files.exists("b.json"));
        EXPECT_TRUE(files.exists("c.json"));

        files.writeInBackground("a.json", "at the end");
    }  // gone with the write still under way: it is finished first
    EXPECT_EQ(test::readText(dir.path / "data/a.json"), "at the end");
}

// The game's files are listed by name, also one kept in memory, and removed with that copy.
TEST(UserFiles, FilesAreListedByNameAndARemovedOneStaysGone) {
    test::TempDir dir;
    sw::Log log;
    log.setEcho(false);
    std::ofstream(dir.path / "blocked") << "a file where the folder should be";
    sw::UserFiles files(dir.path / "data", log);
    std::string error;
    ASSERT_TRUE(files.write("b.json", "b", error)) << error;
    ASSERT_TRUE(files.write("a.json", "a", error)) << error;
    fs::create_directory(dir.path / "data" / "sub");
    std::ofstream(dir.path / "data" / "has space.json") << "not a plain name";
    EXPECT_EQ(files.names(), (std::vector<std::string>{"a.json", "b.json"}));
    EXPECT_TRUE(files.remove("a.json", error)) << error;
    EXPECT_FALSE(fs::exists(dir.path / "data" / "a.json"));
    EXPECT_TRUE(files.remove("gone.json", error)) << "nothing to remove is no failure";
    EXPECT_FALSE(files.remove("../b.json", error));
    EXPECT_EQ(files.names(), (std::vector<std::string>{"b.json"}));

    // Kept in memory while the disk refuses it: listed, and once removed never written later.
    sw::UserFiles stuck(dir.path / "blocked", log);
    stuck.write("c.json", "c", error);
    EXPECT_EQ(stuck.names(), (std::vector<std::string>{"c.json"}));
    EXPECT_TRUE(stuck.remove("c.json", error)) << error;
    EXPECT_FALSE(stuck.exists("c.json"));
    EXPECT_EQ(stuck.saveProblem(), "");
    EXPECT_TRUE(stuck.flush()) << "nothing left to write";

    files.useFolder(false, "another copy of the game is running");
    EXPECT_FALSE(files.remove("b.json", error));
    EXPECT_EQ(error, "another copy of the game is running");
    EXPECT_TRUE(fs::exists(dir.path / "data" / "b.json"));
}

// A file that cannot be written is kept in memory and read back from there, shown to the
// player, logged once and tried again after a wait that grows, until it is on the disk.
TEST(UserFiles, AFileThatCannotBeWrittenIsKeptShownAndTriedAgainUntilItIs) {
    test::TempDir dir;
    sw::Log log;
    log.setEcho(false);
    std::ofstream(dir.path / "blocked") << "a file where the folder should be";
    sw::UserFiles files(dir.path / "blocked", log);
    files.writeInBackground("a.json", "first", "The course");
    std::string text, error;
    ASSERT_TRUE(files.read("a.json", text, error));
    EXPECT_EQ(text, "first");
    EXPECT_EQ(files.saveProblem(), "The course is not saved: the save file cannot be written");
    EXPECT_FALSE(files.write("a.json", "second", error, "The course"));
    EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
    ASSERT_TRUE(files.read("a.json", text, error));
    EXPECT_EQ(text, "second");
    EXPECT_TRUE(files.exists("a.json"));
    ASSERT_EQ(log.entries().size(), 1u) << "logged once, not at every try";
    EXPECT_NE(log.entries()[0].text.find("blocked/a.json"), std::string::npos);

    // Tried again once the wait is over, and again later, but not in between.
    files.retryWhenDue(0.5);
    fs::remove(dir.path / "blocked");
    files.retryWhenDue(0.6);
    files.read("a.json", text, error);
    EXPECT_FALSE(fs::exists(dir.path / "blocked/a.json")) << "the second failure's wait is not over";
    EXPECT_NE(files.saveProblem(), "");
    files.retryWhenDue(5);
    ASSERT_TRUE(files.read("a.json", text, error));
    EXPECT_EQ(test::readText(dir.path / "blocked/a.json"), "second");
    EXPECT_EQ(files.saveProblem(), "");
    EXPECT_TRUE(log.contains((dir.path / "blocked/a.json").string() + " is saved again"));

    sw::UserFiles good(dir.path / "data", log);
    good.writeInBackground("../a.json", "text");
    EXPECT_FALSE(good.exists("../a.json"));
    EXPECT_FALSE(fs::exists(dir.path / "a.json"));
}

// Storage that answers later whether a write is kept, as a browser's does: until it answers
// the file is not reported saved nor written again; a loss is shown and tried again.
TEST(UserFiles, AWriteIsSavedOnlyOnceTheStorageHasKeptIt) {
    test::TempDir dir;
    sw::Log log;
    log.setEcho(false);
    sw::UserFiles files(dir.path, log);
    std::vector<sw::Kept> waiting;
    files.setKeptCheck([&](sw::Kept kept) { waiting.push_back(std::move(kept)); });
    int writes = 0;
    files.setWriter([&](const fs::path& file, const std::string& text, std::string& error) {
        ++writes;
        return sw::replaceFile(file, text, error);
    });
    const auto answer = [&](bool ok) {
        for (auto& kept : std::exchange(waiting, {})) kept(ok, ok ? "" : "the browser did not store it: lost");
    };
    std::string error, text;
    ASSERT_TRUE(files.write("a.json", "first", error, "The course")) << error;
    files.retryWhenDue(1);
    files.retryWhenDue(2);
    files.waitForWrites();
    EXPECT_EQ(writes, 1) << "not written again while the answer is awaited";
    EXPECT_EQ(files.saveProblem(), "") << "awaited, not failing";
    ASSERT_TRUE(files.read("a.json", text, error));
    EXPECT_EQ(text, "first");

    answer(false);
    files.retryWhenDue(3);  // takes the loss in; the next try waits a second
    EXPECT_EQ(files.saveProblem(), "The course is not saved: the save file cannot be written");
    EXPECT_TRUE(log.contains("saving " + (dir.path / "a.json").string() +
                             " failed: the browser did not store it: lost; trying again later"));
    files.retryWhenDue(4.5);
    files.waitForWrites();
    EXPECT_EQ(writes, 2) << "tried again";
    // A background write is kept when it ends (a browser's reports it once stored).
    EXPECT_EQ(files.saveProblem(), "");

    ASSERT_TRUE(files.write("a.json", "second", error, "The course"));
    answer(true);
    files.retryWhenDue(10);
    files.waitForWrites();
    EXPECT_EQ(writes, 3);
    EXPECT_EQ(test::readText(dir.path / "a.json"), "second");
    EXPECT_EQ(files.saveProblem(), "");
}

// A full disk, through the writer: every edit stays readable, quit reports what is not on the
// disk, and the first write that works puts the newest contents there.
TEST(UserFiles, OnAFullDiskTheNewestContentsWaitInMemoryAndLandWhole) {
    test::TempDir dir;
    sw::Log log;
    log.setEcho(false);
    sw::UserFiles files(dir.path, log);
    std::string error, text;
    ASSERT_TRUE(files.write("course.json", "saved", error)) << error;
    bool full = true;
    files.setWriter([&](const fs::path& file, const std::string& t, std::string& e) {
        if (full) return e = "cannot write: No space left on device", false;
        std::ofstream(file) << t;
        return true;
    });
    for (const char* edit : {"one", "two", "three"}) EXPECT_FALSE(files.write("course.json", edit, error, "The course"));
    ASSERT_TRUE(files.read("course.json", text, error));
    EXPECT_EQ(text, "three");
    EXPECT_EQ(test::readText(dir.path / "course.json"), "saved") << "the old file is left whole";
    EXPECT_FALSE(files.flush());
    EXPECT_EQ(files.saveProblem(), "The course is not saved: the save file cannot be written");
    full = false;
    files.retryWhenDue(100);
    EXPECT_TRUE(files.flush());
    EXPECT_EQ(test::readText(dir.path / "course.json"), "three");
    EXPECT_EQ(files.saveProblem(), "");
}

// A copy of the game without the folder's lock reads, but writes and renames nothing, and says why.
TEST(UserFiles, ACopyWithoutTheFolderWritesNothingAndSaysWhy) {
    test::TempDir dir;
    sw::Log log;
    log.setEcho(false);
    std::ofstream(dir.path / "course.json") << "the other copy's";
    std::ofstream(dir.path / "course.json.tmp-1-2") << "the other copy's write under way";
    sw::UserFiles files(dir.path, log);
    files.useFolder(false, "another copy of the game is running");
    std::string error, text;
    ASSERT_TRUE(files.read("course.json", text, error));
    EXPECT_EQ(text, "the other copy's");
    EXPECT_FALSE(files.write("course.json", "mine", error, "The course"));
    EXPECT_EQ(error, "another copy of the game is running");
    files.writeInBackground("new.json", "mine too", "The course");
    EXPECT_EQ(files.saveProblem(), "The course is not saved: another copy of the game is running");
    EXPECT_EQ(files.moveAside("course.json", error), "");
    EXPECT_FALSE(files.flush());
    ASSERT_TRUE(files.read("course.json", text, error));
    EXPECT_EQ(text, "mine") << "this copy goes on with its own course";
    EXPECT_EQ(test::readText(dir.path / "course.json"), "the other copy's");
    EXPECT_FALSE(fs::exists(dir.path / "new.json"));
    EXPECT_TRUE(fs::exists(dir.path / "course.json.tmp-1-2")) << "another copy's write is left alone";
}

// What writes cut short by a kill left behind goes when this copy has the folder.
TEST(UserFiles, TemporariesLeftByAKillAreRemovedAtStart) {
    test::TempDir dir;
    sw::Log log;
    const char* left[] = {"course.json.tmp-41-7", "course.json.tmp-42-123456", "course.json.tmp", "fresh.json.tmp-5-6"};
    const char* kept[] = {"course.json", "course.json.broken-1", "prefs.json.lock", "notes.txt"};
    for (const char* name : left) std::ofstream(dir.path / name) << "cut short";
    for (const char* name : kept) std::ofstream(dir.path / name) << "whole";
    sw::UserFiles files(dir.path, log);
    files.useFolder(true, "");
    for (const char* name : left) EXPECT_FALSE(fs::exists(dir.path / name)) << name;
    for (const char* name : kept) EXPECT_TRUE(fs::exists(dir.path / name)) << name;
}

}  // namespace
