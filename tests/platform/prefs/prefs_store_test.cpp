/*
 * Tests PrefsStore against real files, in a folder made fresh for each test. Values are set, saved
 * with flush() or flushWhenDue(), and then mostly judged through reloaded(), a second store that
 * reads the same file, and through the entries of the log. Failures come from a file-size limit,
 * folders that cannot be written, contents that do not parse, or a writer the test puts in. Writes
 * in the background are made predictable with waitForWrites() and with writers held back by the
 * test. The time is handed in as seconds, so waits between tries cost no real time.
 */
#include "prefs/prefs_store.h"
#include "prefs/atomic_file.h"

#include <bit>
#include <chrono>
#include <condition_variable>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <limits>
#include <mutex>
#include <random>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

namespace sw {
namespace {

// Built with append: gcc 12 warns falsely on "x" + std::to_string(k) at -O2.
std::string key(char kind, std::size_t k) {
    // A letter and an index make the key: 'i' and 2 give "i2", so equal indexes in the int, float
    // and string lists do not clash.
    std::string out(1, kind);
    return out.append(std::to_string(k));
}

namespace fs = std::filesystem;

// Gives each test its own folder, file path and quiet log. A test may point `file` elsewhere
// before it builds a store, and reloaded() then follows it.
class PrefsStoreTest : public testing::Test {
protected:
    void SetUp() override {
        log.setEcho(false);
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        // The random number keeps two runs of the same test at the same time out of each other's
        // folder.
        std::string name = std::string("stepwise-prefs-") + info->test_suite_name() + "-" +
                           info->name() + "-" + std::to_string(std::random_device{}());
        // Parameterized tests have slashes in their suite and test names, which would otherwise
        // turn into nested folders.
        for (char& c : name)
            if (c == '/') c = '_';
        dir = fs::temp_directory_path() / name;
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = dir / "prefs.json";
    }
    void TearDown() override {
        // The overload with an error code does not throw, so a folder that cannot be removed does
        // not fail the test.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    static void write(const fs::path& p, const std::string& text) {
        // Binary mode keeps the bytes exactly as given. The stream is a temporary, so the file is
        // closed by the time this returns.
        std::ofstream(p, std::ios::binary) << text;
    }
    // A missing file reads as an empty string, just like an empty one, so a test that must tell
    // them apart has to ask fs::exists() too.
    static std::string read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // True when one single entry of exactly this level holds all the parts, in whatever order;
    // parts spread over two entries do not count.
    bool logged(LogLevel level, std::initializer_list<std::string> parts) const {
        for (const auto& e : log.entries()) {
            if (e.level != level) continue;
            bool all = true;
            for (const auto& p : parts) all = all && e.text.find(p) != std::string::npos;
            if (all) return true;
        }
        return false;
    }
    int errorCount() const {
        int n = 0;
        for (const auto& e : log.entries()) n += e.level == LogLevel::error;
        return n;
    }
    // Plays the next start of the game: only what is in the file comes back. It writes to the same
    // log, so an error during this load shows in errorCount() as well.
    PrefsStore reloaded() {
        PrefsStore s(file, log);
        s.load();
        return s;
    }

    Log log;
    fs::path dir;
    fs::path file;
};

// With == the values 0.0 and -0.0 are equal, so a lost sign would go unseen. A NaN can come back
// with other bits, which is why the caller accepts it through isnan() instead.
bool sameBits(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

TEST_F(PrefsStoreTest, MissingFileGivesEmptyCleanStoreWithoutErrors) {
    PrefsStore s(file, log);
    s.load();
    EXPECT_TRUE(s.entries().empty());
    EXPECT_FALSE(s.dirty());
    EXPECT_EQ(errorCount(), 0);
    EXPECT_EQ(s.getInt("missing", 7), 7);
    EXPECT_EQ(s.getFloat("missing", 1.5f), 1.5f);
    EXPECT_EQ(s.getString("missing", "dflt"), "dflt");
    EXPECT_EQ(s.getInt("missing"), 0);
    EXPECT_EQ(s.getFloat("missing"), 0.0f);
    EXPECT_EQ(s.getString("missing"), "");
    // Asked after the reads above, so it also shows that reading with a default does not create
    // the key.
    EXPECT_FALSE(s.hasKey("missing"));
}

TEST_F(PrefsStoreTest, ValuesOfEveryTypeSurviveAFile) {
    const std::vector<int> ints{0, 1, -1, INT_MAX, INT_MIN};
    // The values sit at the edges of their types. 16777217 is 2^24 + 1, which a float rounds to
    // 16777216, and denorm_min() is the smallest positive float. Infinities and NaN have no number
    // form in JSON, so the file has to hold them some other way.
    const std::vector<float> floats{0.1f, 1.0f / 3.0f, -2.5f, 0.0f, -0.0f, FLT_MAX, -FLT_MAX,
                                    FLT_MIN, std::numeric_limits<float>::denorm_min(),
                                    16777217.0f, 3.4028e38f, 1e-7f,
                                    std::numeric_limits<float>::infinity(),
                                    -std::numeric_limits<float>::infinity(),
                                    std::numeric_limits<float>::quiet_NaN()};
    // The length 10 is needed for the last string, since a plain literal would be cut at its nul
    // byte.
    const std::vector<std::string> strings{"", "plain", "quote \" backslash \\ slash /",
                                           "line\nbreak\ttab", "\xC3\xA9t\xC3\xA9 \xE2\x9C\x93",
                                           std::string("nul\0inside", 10)};
    {
        PrefsStore s(file, log);
        s.load();
        for (std::size_t k = 0; k < ints.size(); ++k) s.setInt(key('i', k), ints[k]);
        for (std::size_t k = 0; k < floats.size(); ++k)
            s.setFloat(key('f', k), floats[k]);
        for (std::size_t k = 0; k < strings.size(); ++k)
            s.setString(key('s', k), strings[k]);
        s.setString("", "empty key");
        ASSERT_TRUE(s.flush());
    }
    // The writing store has gone out of scope by now, so these values can only come from the file.
    const PrefsStore s = reloaded();
    EXPECT_EQ(errorCount(), 0);
    EXPECT_FALSE(s.dirty());
    // The fallbacks 42 and "x" are in none of the lists, so a lost key cannot pass for a stored
    // value.
    for (std::size_t k = 0; k < ints.size(); ++k)
        EXPECT_EQ(s.getInt(key('i', k), 42), ints[k]);
    for (std::size_t k = 0; k < floats.size(); ++k) {
        const float got = s.getFloat(key('f', k), 42.0f);
        EXPECT_TRUE(sameBits(got, floats[k]) || (std::isnan(got) && std::isnan(floats[k])))
            << "wrote " << floats[k] << ", read " << got;
    }
    for (std::size_t k = 0; k < strings.size(); ++k)
        EXPECT_EQ(s.getString(key('s', k), "x"), strings[k]);
    EXPECT_EQ(s.getString(""), "empty key");
    // 5 ints, 15 floats, 6 strings and the empty key make 27 entries.
    EXPECT_EQ(s.entries().size(), ints.size() + floats.size() + strings.size() + 1);
}

TEST_F(PrefsStoreTest, ReadingAsAnotherTypeGivesTheDefaultAlsoAfterReload) {
    PrefsStore s(file, log);
    s.setInt("i", 5);
    s.setFloat("f", 2.5f);
    s.setString("s", "text");
    ASSERT_TRUE(s.flush());
    // Nothing is converted between types: the int 5 asked for as a float gives the default -1, not
    // 5. Running the same checks on a reloaded store shows that the file keeps each value's type,
    // not just its text.
    auto check = [](const PrefsStore& p, const char* which) {
        SCOPED_TRACE(which);
        EXPECT_EQ(p.getFloat("i", -1.0f), -1.0f);
        EXPECT_EQ(p.getString("i", "d"), "d");
        EXPECT_EQ(p.getInt("f", -1), -1);
        EXPECT_EQ(p.getString("f", "d"), "d");
        EXPECT_EQ(p.getInt("s", -1), -1);
        EXPECT_EQ(p.getFloat("s", -1.0f), -1.0f);
        EXPECT_TRUE(p.hasKey("i") && p.hasKey("f") && p.hasKey("s"));
    };
    check(s, "in memory");
    check(reloaded(), "after reload");
}

TEST_F(PrefsStoreTest, SettingAnotherTypeReplacesTheKey) {
    PrefsStore s(file, log);
    s.setString("k", "old");
    s.setInt("k", 3);
    EXPECT_EQ(s.getInt("k"), 3);
    EXPECT_EQ(s.getString("k", "gone"), "gone");
    ASSERT_EQ(s.entries().size(), 1u);
    // The entry is reused for the new type, and the string it held must be emptied so that the old
    // text does not linger beside the int.
    const auto& e = s.entries().at("k");
    EXPECT_EQ(e.type, PrefsStore::Entry::Type::Int);
    EXPECT_EQ(e.s, "");
    s.setFloat("k", 0.5f);
    EXPECT_EQ(s.getInt("k", -1), -1);
    ASSERT_TRUE(s.flush());
    const PrefsStore r = reloaded();
    EXPECT_EQ(r.getFloat("k"), 0.5f);
    EXPECT_EQ(r.getInt("k", -1), -1);
}

TEST_F(PrefsStoreTest, DirtyTracksRealChangesOnly) {
    PrefsStore s(file, log);
    s.load();
    EXPECT_FALSE(s.dirty());
    EXPECT_TRUE(s.flush());
    EXPECT_FALSE(fs::exists(file)) << "a clean store has nothing to write";

    s.setInt("i", 1);
    s.setFloat("f", 1.5f);
    s.setFloat("nan", std::numeric_limits<float>::quiet_NaN());
    s.setString("s", "a");
    EXPECT_TRUE(s.dirty());
    ASSERT_TRUE(s.flush());
    EXPECT_FALSE(s.dirty());

    // Writing back what is already there is not a change.
    s.setInt("i", 1);
    s.setFloat("f", 1.5f);
    // NaN is unequal to itself, so a plain comparison would take this for a change and have the
    // file written again and again.
    s.setFloat("nan", std::numeric_limits<float>::quiet_NaN());
    s.setString("s", "a");
    s.deleteKey("never-set");
    EXPECT_FALSE(s.dirty());

    struct Change {
        const char* what;
        std::function<void(PrefsStore&)> apply;
    };
    // Each row builds on the one before and must differ from what that one left. The step from
    // -0.0 to 0.0 is a change although == calls them equal, "new" with the value 0 is a change
    // although a missing key reads as 0 too, and "delete" needs the key that "new key" has just
    // added.
    const std::vector<Change> changes{
        {"int value", [](PrefsStore& p) { p.setInt("i", 2); }},
        {"float value", [](PrefsStore& p) { p.setFloat("f", 2.5f); }},
        {"float sign of zero", [](PrefsStore& p) { p.setFloat("f", -0.0f); }},
        {"float to 0", [](PrefsStore& p) { p.setFloat("f", 0.0f); }},
        {"string value", [](PrefsStore& p) { p.setString("s", "b"); }},
        {"same number, other type", [](PrefsStore& p) { p.setFloat("i", 2.0f); }},
        {"new key", [](PrefsStore& p) { p.setInt("new", 0); }},
        {"delete", [](PrefsStore& p) { p.deleteKey("new"); }},
        {"delete all", [](PrefsStore& p) { p.deleteAll(); }},
    };
    for (const auto& c : changes) {
        c.apply(s);
        EXPECT_TRUE(s.dirty()) << c.what;
        // Saving after each change brings the store back to clean, so the next row is judged on
        // its own.
        ASSERT_TRUE(s.flush()) << c.what;
        EXPECT_FALSE(s.dirty()) << c.what;
    }
    s.deleteAll();
    EXPECT_FALSE(s.dirty()) << "clearing an empty store";
}

TEST_F(PrefsStoreTest, LoadReplacesUnsavedContentsAndClearsDirty) {
    PrefsStore s(file, log);
    s.setInt("saved", 1);
    ASSERT_TRUE(s.flush());
    s.setInt("unsaved", 2);
    s.setInt("saved", 9);
    // The file still says 1, so both the new key and the 9 are thrown away, and what is in memory
    // equals the file again.
    s.load();
    EXPECT_FALSE(s.dirty());
    EXPECT_FALSE(s.hasKey("unsaved"));
    EXPECT_EQ(s.getInt("saved"), 1);
}

TEST_F(PrefsStoreTest, DeleteAllPersists) {
    PrefsStore s(file, log);
    s.setInt("a", 1);
    s.setString("b", "x");
    ASSERT_TRUE(s.flush());
    s.deleteAll();
    EXPECT_TRUE(s.entries().empty());
    EXPECT_FALSE(s.hasKey("a"));
    EXPECT_EQ(s.getInt("a", 5), 5);
    // Being empty is a change that has to reach the file as well, or the old values would be back
    // at the next start.
    ASSERT_TRUE(s.flush());
    EXPECT_TRUE(reloaded().entries().empty());
    EXPECT_EQ(errorCount(), 0);
}

TEST_F(PrefsStoreTest, DeleteKeyRemovesOnlyThatKey) {
    PrefsStore s(file, log);
    s.setInt("a", 1);
    s.setInt("b", 2);
    s.deleteKey("a");
    ASSERT_TRUE(s.flush());
    const PrefsStore r = reloaded();
    EXPECT_FALSE(r.hasKey("a"));
    EXPECT_EQ(r.getInt("b"), 2);
}

TEST_F(PrefsStoreTest, FlushCreatesMissingParentDirectories) {
    // Two levels of folders are missing here, and saving has to make both.
    file = dir / "nested" / "deeper" / "prefs.json";
    PrefsStore s(file, log);
    s.setInt("a", 1);
    ASSERT_TRUE(s.flush());
    EXPECT_EQ(reloaded().getInt("a"), 1);
}

TEST_F(PrefsStoreTest, FailedWriteLeavesTheOldFileWholeAndStaysDirty) {
    PrefsStore s(file, log);
    s.load();
    s.setInt("a", 1);
    ASSERT_TRUE(s.flush());
    const std::string before = read(file);

    // A file-size limit below the new contents makes the write fail, even for root.
    s.setString("long", std::string(4096, 'x'));
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Only the soft limit is lowered. The hard one stays, so a process without special rights can
    // raise the limit again afterwards.
    rlimit small = old;
    small.rlim_cur = 1024;
    // Writing past the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets
    // the write call fail with an error that the store can handle.
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept for later because the limit holds for the whole process: it and the
    // signal handler are put back before anything is checked or reported.
    const bool saved = s.flush();
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, handler);
    EXPECT_FALSE(saved);
    EXPECT_TRUE(s.dirty());
    EXPECT_TRUE(logged(LogLevel::error, {file.string()}));
    // The 4096 characters do not fit into 1024 bytes, so the new contents were cut short
    // somewhere, but not in the real file.
    EXPECT_EQ(read(file), before);
    for (const auto& e : fs::directory_iterator(dir))
        EXPECT_EQ(e.path().filename().string().find("prefs.json.tmp"), std::string::npos) << e.path();

    // No value was set since the failure, so this save works only because the store stayed dirty
    // and still holds the contents.
    EXPECT_TRUE(s.flush());
    EXPECT_FALSE(s.dirty());
    EXPECT_EQ(reloaded().getString("long").size(), 4096u);
}

// Each write has a temporary file of its own, so two writers can never rename each other's
// half-written file into place; what crashes left behind goes at the next start.
TEST_F(PrefsStoreTest, WritesUseTemporaryFilesOfTheirOwnAndStaleOnesAreRemoved) {
    // Both forms of temporary name, with and without numbers, belong to prefs.json and have to go.
    // The file other.tmp-1 has a different base name and must stay.
    write(dir / "prefs.json.tmp", "old fixed name");
    write(dir / "prefs.json.tmp-123-456", "cut off by a kill");
    write(dir / "other.tmp-1", "not ours");
    write(dir / "victim", "keep");
    fs::create_symlink(dir / "victim", dir / "prefs.json.tmp-9-9");
    PrefsStore s(file, log);
    s.load();
    // No save has happened yet, so the leftovers were cleared by opening and loading alone.
    for (const auto& e : fs::directory_iterator(dir))
        EXPECT_EQ(e.path().filename().string().find("prefs.json.tmp"), std::string::npos) << e.path();
    EXPECT_TRUE(fs::exists(dir / "other.tmp-1"));
    EXPECT_EQ(read(dir / "victim"), "keep") << "a planted link is removed, never followed";
    s.setInt("a", 1);
    ASSERT_TRUE(s.flush());
    EXPECT_EQ(reloaded().getInt("a"), 1);
    // Looked at again after a save, to see that the store's own temporary file is gone too.
    for (const auto& e : fs::directory_iterator(dir))
        EXPECT_EQ(e.path().filename().string().find("prefs.json.tmp"), std::string::npos) << e.path();
}

// One running game per preferences folder: the second copy reads, says so, and never writes.
TEST_F(PrefsStoreTest, ASecondCopyOnTheSameFolderReadsButNeverWrites) {
    // Stays alive to the end of the test, so the folder remains in use while the second copy tries
    // its luck.
    PrefsStore first(file, log);
    first.load();
    first.setInt("levelsUnlocked", 5);
    ASSERT_TRUE(first.flush());

    // A log of its own makes the count below cover only what the second copy says.
    Log secondLog;
    secondLog.setEcho(false);
    PrefsStore second(file, secondLog);
    second.load();
    EXPECT_EQ(second.getInt("levelsUnlocked"), 5);
    EXPECT_TRUE(second.readOnly());
    EXPECT_EQ(second.saveProblem(), "Progress is not saved: another copy of the game is running");
    ASSERT_EQ(secondLog.entries().size(), 1u);
    EXPECT_NE(secondLog.entries()[0].text.find("another copy of the game is using"), std::string::npos);
    // The second copy may change what it has in memory, but flush() refuses, and the file keeps
    // its 5.
    second.deleteAll();
    EXPECT_FALSE(second.flush());
    // A hundred frames, about 1.65 s of game time, must add no further entry to the log.
    for (int frame = 0; frame < 100; ++frame) second.flushWhenDue(frame / 60.0);
    EXPECT_EQ(secondLog.entries().size(), 1u);
    EXPECT_EQ(reloaded().getInt("levelsUnlocked"), 5) << "the first copy's progress is whole";
    EXPECT_FALSE(first.readOnly());
    EXPECT_EQ(first.saveProblem(), "");
}

// A folder this copy cannot write is not another copy's: the player is told what is wrong.
TEST_F(PrefsStoreTest, AFolderThatCannotBeWrittenIsNamedForWhatItIs) {
    write(dir / "in-the-way", "a file where a folder should be");
    struct Case {
        fs::path folder;
        const char* says;
    };
    // The first folder would have to lie inside a plain file, so it cannot be made at all.
    std::vector<Case> cases = {{dir / "in-the-way" / "prefs", "the save folder cannot be used"}};
    // Read-only even for root, which writes through a folder's mode (scripts/files-faults
    // checks a read-only mount as well).
    if (fs::is_directory("/sys") && !FileLock("/sys/prefs.json").held())
        cases.push_back({"/sys", "the save folder is read-only"});
    // Root may write in spite of the mode bits, so this case would prove nothing there.
    if (::geteuid() != 0) {
        fs::create_directories(dir / "locked");
        fs::permissions(dir / "locked", fs::perms::owner_read | fs::perms::owner_exec);
        cases.push_back({dir / "locked", "the save folder is read-only"});
    }
    for (const Case& c : cases) {
        PrefsStore s(c.folder / "prefs.json", log);
        s.load();
        EXPECT_TRUE(s.readOnly()) << c.folder;
        EXPECT_EQ(s.saveProblem(), std::string("Progress is not saved: ") + c.says) << c.folder;
    }
    std::error_code ec;  // so that the folder can be removed
    // The error code also covers a run as root, where "locked" was never made.
    fs::permissions(dir / "locked", fs::perms::owner_all, fs::perm_options::add, ec);
}

// A store that cannot be written is tried again later and later, logged once, and the player
// is told; once writing works again the change is saved and the notice goes.
TEST_F(PrefsStoreTest, AFailingWriteIsRetriedWithABackoffLoggedOnceAndShown) {
    PrefsStore s(file, log);
    s.load();
    bool broken = true;
    std::vector<double> tries;
    double now = 0;
    // `tries` and `now` are used by the writer and the test without a lock. That holds because
    // waitForWrites() ends each try before the loop goes on.
    s.setWriter([&](const fs::path& f, const std::string& text, std::string& error) {
        tries.push_back(now);
        // The comma expression first stores the message and then gives false as the result.
        if (broken) return error = "No space left on device", false;
        std::ofstream(f) << text;
        return true;
    });
    s.setInt("a", 1);
    // Plays 20 s at 60 frames a second. The fifth try falls at 15 s, and the wait after it reaches
    // past the end of the loop.
    for (int frame = 0; frame <= 60 * 20; ++frame) {
        now = frame / 60.0;
        s.flushWhenDue(now);
        s.waitForWrites();  // each try ends within its frame, so the tries fall on known frames
    }
    // At 0 s, then 1, 2, 4 and 8 s later.
    ASSERT_EQ(tries.size(), 5u);
    // The waits add up: 0, 0 + 1 = 1, 1 + 2 = 3, 3 + 4 = 7, 7 + 8 = 15. A try can only happen on a
    // frame, hence the tolerance of one frame.
    const double expected[] = {0, 1, 3, 7, 15};
    for (std::size_t i = 0; i < tries.size(); ++i) EXPECT_NEAR(tries[i], expected[i], 1.0 / 60 + 1e-9);
    EXPECT_EQ(errorCount(), 1);
    EXPECT_TRUE(logged(LogLevel::error, {file.string(), "No space left on device"}));
    EXPECT_EQ(s.saveProblem(), "Progress is not saved: the save file cannot be written");
    EXPECT_TRUE(s.dirty());

    broken = false;
    // Nothing tells the store that the fault is over. Time just runs on from 20 s until the next
    // try falls due and succeeds, with 40 s as the bound.
    for (int frame = 60 * 20; frame <= 60 * 40 && s.dirty(); ++frame) {
        now = frame / 60.0;
        s.flushWhenDue(now);
        s.waitForWrites();
    }
    EXPECT_FALSE(s.dirty());
    EXPECT_EQ(s.saveProblem(), "");
    EXPECT_TRUE(logged(LogLevel::info, {"saved again"}));
    EXPECT_EQ(reloaded().getInt("a"), 1);
}

// A writer the test holds at the door: each write says it has begun, then waits until the test
// lets it through. It writes through the real atomic replace, and keeps the order of writes.
class HeldWriter {
public:
    // The function returned points back at this object, so a write must not be under way when the
    // object goes; the tests wait for their writes first.
    PrefsStore::Writer writer() {
        return [this](const fs::path& f, const std::string& text, std::string& error) {
            // Waiting on the condition releases the lock, which lets waitUntilBegun() and
            // letThrough() in while a write stands at the door.
            std::unique_lock lock(mutex_);
            ++begun_;
            changed_.notify_all();
            // Bounded only so a fault shows as a failed test instead of a hung one.
            if (!changed_.wait_for(lock, std::chrono::seconds(60), [&] { return passes_ > 0; }))
                return error = "held writer never let through", false;
            // One pass is used up by each write, so letThrough(2) lets exactly two of them go on.
            --passes_;
            texts_.push_back(text);
            // Unlocked before the file is touched, so the test can call the other methods while
            // the disk is at work.
            lock.unlock();
            return replaceFile(f, text, error);
        };
    }
    // Counts the writes begun since the start, not those waiting now; the count never falls, so a
    // write that has already gone on still satisfies it.
    void waitUntilBegun(int n) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return begun_ >= n; });
    }
    // Passes are counted, so one given before a write begins is not lost: that write finds it and
    // goes straight on.
    void letThrough(int n = 1) {
        std::lock_guard lock(mutex_);
        passes_ += n;
        changed_.notify_all();
    }
    std::vector<std::string> texts() {
        std::lock_guard lock(mutex_);
        return texts_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int begun_ = 0, passes_ = 0;
    std::vector<std::string> texts_;
};

// The frame's save goes to the background: a frame returns while the disk is still busy, the
// store stays dirty until the write has ended, and only then is the file new.
TEST_F(PrefsStoreTest, AFramesSaveDoesNotWaitForTheDisk) {
    PrefsStore s(file, log);
    s.load();
    s.setInt("a", 1);
    ASSERT_TRUE(s.flush());
    const std::string before = read(file);

    HeldWriter held;
    s.setWriter(held.writer());
    s.setInt("levelsUnlocked", 4);
    s.flushWhenDue(1.0);  // returns although the write cannot end yet
    // Without this wait the checks below might run before the write has started, and would then
    // prove nothing.
    held.waitUntilBegun(1);
    EXPECT_TRUE(s.dirty()) << "not on the disk yet, so not saved";
    EXPECT_EQ(s.saveProblem(), "");
    EXPECT_EQ(read(file), before) << "the old file stays whole while the new one is written";
    s.flushWhenDue(1.1);  // a later frame while the write is under way neither waits nor writes again

    held.letThrough();
    // The call returns once the write has ended and its result is taken in, so the store is clean
    // without a further frame.
    s.waitForWrites();
    EXPECT_FALSE(s.dirty());
    EXPECT_EQ(held.texts().size(), 1u);
    EXPECT_EQ(reloaded().getInt("levelsUnlocked"), 4);
    for (const auto& e : fs::directory_iterator(dir))
        EXPECT_EQ(e.path().filename().string().find("prefs.json.tmp"), std::string::npos) << e.path();
}

// Changes made while a write is under way are written after it; waiting ones are merged, and
// the newest state is what ends on the disk.
TEST_F(PrefsStoreTest, TheNewestStateEndsOnTheDiskAndWaitingWritesAreMerged) {
    PrefsStore s(file, log);
    s.load();
    HeldWriter held;
    s.setWriter(held.writer());
    s.setInt("level", 1);
    s.flushWhenDue(0);
    held.waitUntilBegun(1);
    // The write of level 1 is still held, so each of these four saves finds it under way, and each
    // newer one takes the place of the one waiting.
    for (int level = 2; level <= 5; ++level) {
        s.setInt("level", level);
        s.flushWhenDue(level / 60.0);
    }
    // One pass is for the write under way, the other for the single one left waiting.
    held.letThrough(2);
    s.waitForWrites();
    const auto texts = held.texts();
    ASSERT_EQ(texts.size(), 2u) << "levels 2 to 4 were replaced while waiting";
    EXPECT_NE(texts[0].find("\"value\": 1"), std::string::npos);
    EXPECT_NE(texts[1].find("\"value\": 5"), std::string::npos);
    EXPECT_FALSE(s.dirty());
    EXPECT_EQ(reloaded().getInt("level"), 5);
}

// Quit and suspend write on the spot, but only after the background write has ended, so the
// older contents can never land over the newer.
TEST_F(PrefsStoreTest, QuitAndSuspendWaitForTheBackgroundWrite) {
    for (const bool quit : {true, false}) {
        SCOPED_TRACE(quit ? "quit" : "suspend");
        // The second round must not start from the file that the first one left.
        fs::remove(file);
        PrefsStore s(file, log);
        s.load();
        HeldWriter held;
        s.setWriter(held.writer());
        s.setInt("level", 1);
        s.flushWhenDue(0);
        // flushWhenDue() is not called again, so only close() or flush() can bring this value to
        // the disk.
        s.setInt("level", 2);  // not yet handed over when the game is told to stop
        // The stop below blocks this thread until the held write has ended, so another thread has
        // to open the door. Its two passes are for the background write of level 1 and the final
        // write of level 2.
        std::thread door([&] {
            held.waitUntilBegun(1);
            held.letThrough(2);
        });
        if (quit) s.close();
        else EXPECT_TRUE(s.flush());
        door.join();
        const auto texts = held.texts();
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_NE(texts[0].find("\"value\": 1"), std::string::npos);
        EXPECT_NE(texts[1].find("\"value\": 2"), std::string::npos);
        EXPECT_FALSE(s.dirty());
        EXPECT_EQ(reloaded().getInt("level"), 2);
        if (quit) {
            s.setInt("level", 3);
            s.flushWhenDue(1);
            // After close() a save is refused outright, and the change to 3 stays in memory.
            EXPECT_FALSE(s.flush());
            EXPECT_EQ(reloaded().getInt("level"), 2) << "nothing is written after quitting";
        }
    }
}

// A background write that fails is taken in at a later frame: logged once, shown to the
// player, the old file whole, and tried again after the wait.
TEST_F(PrefsStoreTest, AFailedBackgroundWriteIsReportedAndTriedAgain) {
    PrefsStore s(file, log);
    s.load();
    s.setInt("a", 1);
    ASSERT_TRUE(s.flush());
    const std::string before = read(file);
    std::mutex mutex;
    bool broken = true;
    int tries = 0;
    s.setWriter([&](const fs::path& f, const std::string& text, std::string& error) {
        // The writer can run on another thread than the test, so `broken` is changed under the
        // same lock further down.
        std::lock_guard lock(mutex);
        ++tries;
        if (broken) return error = "No space left on device", false;
        return replaceFile(f, text, error);
    });
    s.setInt("a", 2);
    s.flushWhenDue(10.0);
    s.waitForWrites();
    EXPECT_EQ(s.saveProblem(), "Progress is not saved: the save file cannot be written");
    EXPECT_TRUE(s.dirty());
    EXPECT_EQ(read(file), before);
    EXPECT_EQ(errorCount(), 1);
    EXPECT_TRUE(logged(LogLevel::error, {file.string(), "No space left on device"}));
    // Half a second after the first failure is too early. The second try comes at 11, after a wait
    // of 1 s, and the wait then doubles, so the third is due at 13.
    s.flushWhenDue(10.5);
    s.waitForWrites();
    EXPECT_EQ(tries, 1) << "the next try waits a second";
    s.flushWhenDue(11.0);
    s.waitForWrites();
    EXPECT_EQ(tries, 2);
    EXPECT_EQ(errorCount(), 1) << "logged once";
    {
        std::lock_guard lock(mutex);
        broken = false;
    }
    s.flushWhenDue(13.0);
    s.waitForWrites();
    EXPECT_EQ(tries, 3);
    EXPECT_FALSE(s.dirty());
    EXPECT_EQ(s.saveProblem(), "");
    EXPECT_TRUE(logged(LogLevel::info, {"saved again"}));
    EXPECT_EQ(reloaded().getInt("a"), 2);
}

// Storage that answers later, as a browser's does: the answers wait until the test gives them.
struct HeldKeptCheck {
    std::vector<std::function<void(bool, const std::string&)>> waiting;
    PrefsStore::KeptCheck check() {
        return [this](std::function<void(bool, const std::string&)> kept) { waiting.push_back(std::move(kept)); };
    }
    void answer(bool ok, const std::string& error = "") {
        // The list is emptied before the answers are given, so a check that starts during an
        // answer goes into a new list and does not disturb this loop.
        for (auto& kept : std::exchange(waiting, {})) kept(ok, error);
    }
};

TEST_F(PrefsStoreTest, ASaveIsReportedOnlyOnceTheStorageHasKeptIt) {
    PrefsStore s(file, log);
    s.load();
    HeldKeptCheck storage;
    s.setKeptCheck(storage.check());
    s.setInt("a", 1);
    std::vector<bool> told;
    s.flush([&](bool saved) { told.push_back(saved); });
    EXPECT_EQ(reloaded().getInt("a"), 1) << "written at once";
    EXPECT_TRUE(told.empty()) << "but not reported before it is kept";
    storage.answer(true);
    EXPECT_EQ(told, std::vector<bool>{true});
    s.flushWhenDue(1.0);
    EXPECT_FALSE(s.dirty());
    EXPECT_EQ(s.saveProblem(), "");
}

TEST_F(PrefsStoreTest, ASaveTheStorageLosesIsReportedShownAndWrittenAgain) {
    PrefsStore s(file, log);
    s.load();
    HeldKeptCheck storage;
    s.setKeptCheck(storage.check());
    s.setInt("a", 1);
    std::vector<bool> told;
    s.flush([&](bool saved) { told.push_back(saved); });
    // The write itself went through; only the later answer says that the contents were not kept,
    // and this is what the caller is told.
    storage.answer(false, "the browser did not store it: QuotaExceededError");
    EXPECT_EQ(told, std::vector<bool>{false});
    // With the file gone, the value read at the end can only come from the second write.
    fs::remove(file);
    s.flushWhenDue(1.0);  // takes in the loss and hands the contents to the writer again
    EXPECT_EQ(s.saveProblem(), "Progress is not saved: the save file cannot be written");
    EXPECT_TRUE(logged(LogLevel::error, {file.string(), "QuotaExceededError"}));
    // The storage gives no second answer here; the store counts as clean once the background write
    // has ended.
    s.waitForWrites();
    EXPECT_FALSE(s.dirty());
    EXPECT_EQ(s.saveProblem(), "");
    EXPECT_EQ(reloaded().getInt("a"), 1);
}

TEST_F(PrefsStoreTest, ASaveThatCannotBeWrittenIsReportedAtOnce) {
    PrefsStore s(file, log);
    s.load();
    HeldKeptCheck storage;
    s.setKeptCheck(storage.check());
    s.setWriter([](const fs::path&, const std::string&, std::string& error) { return error = "Read-only file system", false; });
    s.setInt("a", 1);
    std::vector<bool> told;
    s.flush([&](bool saved) { told.push_back(saved); });
    EXPECT_EQ(told, std::vector<bool>{false});
    // The storage is not even asked about a write that has already failed, so the caller hears
    // false without waiting.
    EXPECT_TRUE(storage.waiting.empty());
}

TEST_F(PrefsStoreTest, FailedCreateOfParentDirectoryIsReported) {
    // A plain file stands where the folder is needed, so the folder cannot be created and the save
    // must fail with the change still pending.
    write(dir / "blocker", "a file, not a directory");
    file = dir / "blocker" / "prefs.json";
    PrefsStore s(file, log);
    s.setInt("a", 1);
    EXPECT_FALSE(s.flush());
    EXPECT_TRUE(s.dirty());
    EXPECT_TRUE(logged(LogLevel::error, {file.string()}));
}

TEST_F(PrefsStoreTest, InvalidUtf8StillSaves) {
    PrefsStore s(file, log);
    // The literal is split because "b" is a hex digit and would be read as part of the escape. The
    // byte FF never occurs in valid UTF-8.
    s.setString("bad", "a\xFF" "b");
    s.setInt("good", 3);
    ASSERT_TRUE(s.flush());
    // One bad string must not keep the other values from being saved, so it leads to a warning,
    // not an error. Afterwards only the presence of its key is checked, not its text.
    EXPECT_TRUE(logged(LogLevel::warning, {file.string()}));
    const PrefsStore r = reloaded();
    EXPECT_EQ(errorCount(), 0);
    EXPECT_EQ(r.getInt("good"), 3);
    EXPECT_TRUE(r.hasKey("bad"));
}

TEST_F(PrefsStoreTest, HandEditedNumbersAreAccepted) {
    // A whole number is a valid float, and 1.5e3 reads as 1500. The last value lies slightly above
    // FLT_MAX when read as a double but rounds to it, so a range check must not refuse it.
    write(file, R"({"whole": {"type": "float", "value": 2}, "neg": {"type": "int", "value": -4},
                    "exp": {"type": "float", "value": 1.5e3},
                    "max": {"type": "float", "value": -3.4028235e38}})");
    const PrefsStore s = reloaded();
    EXPECT_EQ(errorCount(), 0);
    EXPECT_EQ(s.getFloat("whole"), 2.0f);
    EXPECT_EQ(s.getInt("neg"), -4);
    EXPECT_EQ(s.getFloat("exp"), 1500.0f);
    EXPECT_EQ(s.getFloat("max"), -FLT_MAX);
}

// One row of the table below: a short name for reports and the raw bytes of the file.
struct BadFile {
    const char* what;
    std::string content;
};

// GoogleTest finds this by its argument's namespace, so it must stay beside BadFile. A failing row
// is then shown by name and not as a dump of bytes.
void PrintTo(const BadFile& b, std::ostream* os) { *os << b.what; }

class PrefsStoreBadFileTest : public PrefsStoreTest,
                              public testing::WithParamInterface<BadFile> {};

// A file that cannot be used is renamed, not deleted, and the store starts empty and clean. The
// next save then makes a fresh file and leaves the copy alone.
TEST_P(PrefsStoreBadFileTest, IsKeptAsideLoggedAndLaterSavesWork) {
    const std::string content = GetParam().content;
    write(file, content);
    const fs::path aside = dir / "prefs.json.corrupt-1";

    PrefsStore s(file, log);
    s.load();
    EXPECT_TRUE(s.entries().empty());
    EXPECT_FALSE(s.dirty());
    EXPECT_TRUE(logged(LogLevel::error, {file.string(), aside.string()}));
    EXPECT_FALSE(fs::exists(file));
    ASSERT_TRUE(fs::exists(aside));
    EXPECT_EQ(read(aside), content);

    s.setInt("after", 1);
    ASSERT_TRUE(s.flush());
    const PrefsStore r = reloaded();
    EXPECT_EQ(r.getInt("after"), 1);
    // Still the one error from the first load: the new file was read without complaint.
    EXPECT_EQ(errorCount(), 1);
    EXPECT_EQ(read(aside), content);
}

// Each row breaks one rule. 3000000000 is above INT_MAX, 2147483647; 1e39 is above the largest
// float, about 3.4e38; and 1e999 is above even the largest double, about 1.8e308. A single bad
// entry sets the whole file aside, together with its good entries. The binary row gives its length
// because it begins with a nul byte.
INSTANTIATE_TEST_SUITE_P(
    Table, PrefsStoreBadFileTest,
    testing::Values(
        BadFile{"empty", ""}, BadFile{"not json", "hello"},
        BadFile{"truncated", R"({"a": {"type": "int", "value": 1)"},
        BadFile{"trailing garbage", R"({} x)"}, BadFile{"array", "[1, 2]"},
        BadFile{"number", "42"}, BadFile{"null", "null"},
        BadFile{"bare value", R"({"a": 5})"},
        BadFile{"no value", R"({"a": {"type": "int"}})"},
        BadFile{"no type", R"({"a": {"value": 1}})"},
        BadFile{"type not a string", R"({"a": {"type": 1, "value": 1}})"},
        BadFile{"unknown type", R"({"a": {"type": "bool", "value": true}})"},
        BadFile{"int holding a fraction", R"({"a": {"type": "int", "value": 1.5}})"},
        BadFile{"int holding a string", R"({"a": {"type": "int", "value": "5"}})"},
        BadFile{"int too large", R"({"a": {"type": "int", "value": 3000000000}})"},
        BadFile{"int too small", R"({"a": {"type": "int", "value": -3000000000}})"},
        BadFile{"float holding a word", R"({"a": {"type": "float", "value": "many"}})"},
        BadFile{"float holding null", R"({"a": {"type": "float", "value": null}})"},
        BadFile{"float beyond float range", R"({"a": {"type": "float", "value": 1e39}})"},
        BadFile{"number beyond any double", R"({"a": {"type": "float", "value": 1e999}})"},
        BadFile{"int beyond any double", R"({"a": {"type": "int", "value": -1e999}})"},
        BadFile{"nested too deep", R"({"a": {"type": "string", "value": )" + std::string(200, '[') +
                                       std::string(200, ']') + "}}"},
        BadFile{"string holding a number", R"({"a": {"type": "string", "value": 3}})"},
        BadFile{"one bad entry among good ones",
                R"({"a": {"type": "int", "value": 1}, "b": {"type": "string", "value": []}})"},
        BadFile{"binary", std::string("\x00\xFF\xFE{", 4)}));

// The next free number is used: 1 is taken at the start, so "second" goes to 2, and the next load
// puts "third" at 3.
TEST_F(PrefsStoreTest, EarlierCorruptCopiesAreNeverOverwritten) {
    write(dir / "prefs.json.corrupt-1", "first");
    write(file, "second");
    PrefsStore s(file, log);
    s.load();
    write(file, "third");
    s.load();
    EXPECT_EQ(read(dir / "prefs.json.corrupt-1"), "first");
    EXPECT_EQ(read(dir / "prefs.json.corrupt-2"), "second");
    EXPECT_EQ(read(dir / "prefs.json.corrupt-3"), "third");
    EXPECT_TRUE(logged(LogLevel::error, {(dir / "prefs.json.corrupt-3").string()}));
}

TEST_F(PrefsStoreTest, DirectoryInPlaceOfTheFileIsMovedAside) {
    // A folder under the file's name cannot be read as a file or replaced by one. Once it is moved
    // aside like a corrupt file, the path is free for the next save.
    fs::create_directory(file);
    PrefsStore s(file, log);
    s.load();
    EXPECT_TRUE(logged(LogLevel::error, {file.string(), "prefs.json.corrupt-1"}));
    s.setInt("a", 1);
    ASSERT_TRUE(s.flush());
    EXPECT_EQ(reloaded().getInt("a"), 1);
}

}  // namespace
}  // namespace sw
