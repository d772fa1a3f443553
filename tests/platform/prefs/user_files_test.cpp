/*
 * Checks that writes handed to the background look finished to whoever calls next: reads, later
 * writes, existence checks, failure queries and the destructor all have to respect what is still
 * queued. Failures come back as text through a separate call, since the hand-over itself returns
 * nothing that is checked here.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "prefs/user_files.h"
#include "support/headless.h"

namespace {

namespace fs = std::filesystem;

TEST(UserFiles, ABackgroundWriteIsWhatEveryLaterCallFinds) {
    test::TempDir dir;
    {
        sw::UserFiles files(dir.path / "data");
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

        files.writeInBackground("a.json", "last");
        EXPECT_EQ(files.takeBackgroundFailure(), "");
        files.writeInBackground("a.json", "at the end");
    }  // gone with the write still under way: it is finished first
    EXPECT_EQ(test::readText(dir.path / "data/a.json"), "at the end");
}

TEST(UserFiles, AFailedBackgroundWriteIsToldOnce) {
    test::TempDir dir;
    // An ordinary file takes the path the store wants as its folder, so creating that folder has
    // to fail.
    std::ofstream(dir.path / "blocked") << "a file where the folder should be";
    sw::UserFiles files(dir.path / "blocked");
    files.writeInBackground("a.json", "text");
    EXPECT_NE(files.takeBackgroundFailure().find("cannot create"), std::string::npos);
    // Taking the failure also clears it, so a second call gives an empty string, the same answer
    // as for no failure.
    EXPECT_EQ(files.takeBackgroundFailure(), "");

    sw::UserFiles good(dir.path / "data");
    // The name would climb out of the data folder and land beside it, which is the place checked
    // below.
    good.writeInBackground("../a.json", "text");
    EXPECT_EQ(good.takeBackgroundFailure(), "not a plain file name");
    EXPECT_FALSE(fs::exists(dir.path / "a.json"));
}

}  // namespace
