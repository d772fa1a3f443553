/*
 * Checks asset access at two levels. The first tests call AssetFiles directly: nameProblem judges
 * a name by its text alone, while read and exists are tried on real files in a temporary folder.
 * The last test starts the built program through run() and tells from its exit code and output
 * which assets folder it used. The code relies on POSIX calls such as mkfifo and popen.
 */
#include "files/asset_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

#include "support/headless.h"

namespace {

namespace fs = std::filesystem;
using sw::AssetFiles;

// The name is a std::string because one row holds a zero byte, which would end a C string early.
struct Name {
    std::string name;
    const char* problem;  // nullptr: fine
};

// GoogleTest finds this by argument type and uses it to print the parameter. The cut keeps the
// 2000-character name from flooding the output.
void PrintTo(const Name& n, std::ostream* os) { *os << n.name.substr(0, 40); }

class AssetNames : public ::testing::TestWithParam<Name> {};

TEST_P(AssetNames, ResolveInsideTheAssetsFolderOnly) {
    const std::string problem = AssetFiles::nameProblem(GetParam().name);
    if (!GetParam().problem) EXPECT_EQ(problem, "");
    else EXPECT_NE(problem.find(GetParam().problem), std::string::npos) << problem;
}

// Two dots are refused only as a whole path part, so "a..b.svg" passes. Empty parts ("art//x",
// "art/") and a single dot share the "no '..'" message. The zero-byte name needs its length of 10
// spelled out, or it would end at "art/x" and be a fine name. "art/" plus 256 letters is 260 in
// all, within 1024, so it fails on the single part longer than 255; 2000 letters break both limits
// and must report the total.
INSTANTIATE_TEST_SUITE_P(
    Table, AssetNames,
    ::testing::Values(Name{"art/walker_idle.svg", nullptr}, Name{"templates/Effects/Jump.json", nullptr},
                      Name{"a..b.svg", nullptr}, Name{"/dev/zero", "a path of its own"},
                      Name{"\\\\server\\share", "a path of its own"}, Name{"art\\x.svg", "a path of its own"},
                      Name{"../secret", "no '..'"}, Name{"art/../../secret", "no '..'"}, Name{"art//x", "no '..'"},
                      Name{"art/", "no '..'"}, Name{"./x", "no '..'"}, Name{"", "empty"},
                      Name{std::string("art/x\0.svg", 10), "control character"}, Name{"a\nb", "control character"},
                      Name{"art/" + std::string(256, 'x'), "longer than 255"},
                      Name{std::string(2000, 'x'), "longer than 1024"}));

TEST(AssetFiles, ReadsRegularFilesOnlyAndWithinTheLimit) {
    test::TempDir dir;
    std::ofstream(dir.path / "note.txt") << "hello";
    fs::create_directory(dir.path / "folder");
    fs::create_symlink("/dev/zero", dir.path / "zero");
    // Reading /dev/zero would never end, and opening a pipe with no writer would block. Both must
    // be refused by file type, before any read.
    ASSERT_EQ(::mkfifo((dir.path / "pipe").c_str(), 0600), 0);
    {
        // The inner scope closes the stream, so the empty file exists before it is resized.
        std::ofstream big(dir.path / "big.bin");
    }
    fs::resize_file(dir.path / "big.bin", sw::kMaxAssetBytes + 1);  // sparse: nothing is written
    const AssetFiles files(dir.path);
    std::string bytes, error;
    EXPECT_TRUE(files.read("note.txt", bytes, error)) << error;
    EXPECT_EQ(bytes, "hello");
    EXPECT_TRUE(files.exists("note.txt"));
    const struct {
        const char* name;
        const char* why;
    } refused[] = {{"zero", "not a regular file"}, {"pipe", "not a regular file"}, {"folder", "not a regular file"},
                   {"big.bin", "larger than 64 MB"}, {"missing", "no such file"}};
    for (const auto& r : refused) {
        SCOPED_TRACE(r.name);
        EXPECT_FALSE(files.read(r.name, bytes, error));
        EXPECT_EQ(error, r.why);
        // bytes still holds "hello" when the loop starts, so this shows that a refused read clears
        // the output.
        EXPECT_TRUE(bytes.empty());
        EXPECT_FALSE(files.exists(r.name));
    }
    // note.txt does exist one level up, so the refusal comes from the name rule and not from a
    // missing file.
    EXPECT_FALSE(files.folder("folder").exists("../note.txt"));
}

struct Outcome {
    int code;
    std::string output;
};

// Runs a command through the shell and collects stdout and stderr together. The code stays -1 if
// the command cannot be started.
Outcome run(const std::string& command) {
    Outcome r{-1, ""};
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p) return r;
    char buf[512];
    while (fgets(buf, sizeof buf, p)) r.output += buf;
    const int status = pclose(p);
    // pclose returns a wait status, not the exit code. A program ended by a signal gives -1, so a
    // crash cannot pass for an expected 0 or 2.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// A build that is moved or installed reads the assets beside it, not the source tree's.
TEST(AssetFiles, TheProgramFindsTheAssetsBesideItAndTakesAnOverride) {
    test::TempDir dir;
    const fs::path bin = dir.path / "game";
    fs::create_directories(bin / "assets");
    fs::copy_file(STEPWISE_BINARY, bin / "stepwise");
    fs::copy(STEPWISE_ASSETS_DIR, bin / "assets", fs::copy_options::recursive);
    // Its own build list has only the first scene: the source tree's has many.
    std::ofstream(bin / "assets" / "build.json") << R"({"scenes": [{"name": "Start", "file": "Start.json"}]})";
    const std::string prefs = " --prefs " + (dir.path / "p").string();

    Outcome r = run((bin / "stepwise").string() + " --headless --frames 1 --scene 1" + prefs);
    EXPECT_EQ(r.code, 2) << r.output;
    EXPECT_NE(r.output.find("no scene at build index 1 (the build list has 1)"), std::string::npos) << r.output;
    r = run((bin / "stepwise").string() + " --headless --frames 1 --scene 0" + prefs);
    EXPECT_EQ(r.code, 0) << r.output;

    // The program now runs from its build folder but is pointed at the copied assets. An answer of
    // one scene shows that --assets wins over its usual folder.
    r = run(std::string(STEPWISE_BINARY) + " --headless --frames 1 --scene 1 --assets " + (bin / "assets").string() +
            prefs);
    EXPECT_EQ(r.code, 2) << r.output;
    EXPECT_NE(r.output.find("the build list has 1"), std::string::npos) << r.output;

    r = run(std::string(STEPWISE_BINARY) + " --headless --frames 1 --assets " + (dir.path / "nothing").string() + prefs);
    EXPECT_EQ(r.code, 2) << r.output;
    EXPECT_NE(r.output.find("stepwise: no assets in "), std::string::npos) << r.output;

    // Without assets beside it the moved program says where it looked, unless it is a
    // development build whose source tree is still there.
    fs::remove_all(bin / "assets");
    // Exit code 0 here means the program fell back to the source tree, so this step needs a
    // development build with that tree in place.
    r = run((bin / "stepwise").string() + " --headless --frames 1" + prefs);
    EXPECT_EQ(r.code, 0) << r.output;

    // A scene name that climbs out of the folder gets the ordinary "no scene" answer.
    r = run(std::string(STEPWISE_BINARY) + " --headless --frames 1 --scene ../../../../etc/passwd" + prefs);
    EXPECT_EQ(r.code, 2) << r.output;
    EXPECT_NE(r.output.find("stepwise: no scene '../../../../etc/passwd'"), std::string::npos) << r.output;
}

}  // namespace
