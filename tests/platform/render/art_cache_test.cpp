#include <gtest/gtest.h>
#include <sched.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <optional>

#include "core/log.h"
#include "render/art_cache.h"
#include "render/draw_list.h"
#include "render/image.h"
#include "render/sdl_backend.h"
#include "support/headless.h"

namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kFormat = 376840196;  // SDL's RGBA32 on this machine; the cache only keeps the number

// Rows of 4-byte pixels, one after another.
struct Pixels {
    int width = 0, height = 0;
    std::uint32_t format = 0;
    std::vector<unsigned char> bytes;
    // Size and format are compared as well as the bytes, so the same bytes under another shape do
    // not count as equal.
    bool operator==(const Pixels&) const = default;
};

Pixels pattern(int w, int h, unsigned char seed) {
    Pixels p{w, h, kFormat, std::vector<unsigned char>(static_cast<std::size_t>(w) * h * 4)};
    // The i / 97 term keeps rows apart. Without it the bytes would repeat every 256, which is
    // exactly one row of a picture 64 pixels wide, and a mixed-up row would go unseen.
    for (std::size_t i = 0; i < p.bytes.size(); ++i) p.bytes[i] = static_cast<unsigned char>(i * 7 + seed + i / 97);
    return p;
}

bool write(sw::ArtDiskCache& cache, const sw::ArtDiskCache::Key& key, const Pixels& p, std::string& error) {
    return cache.write(key, p.bytes.data(), p.width, p.height, p.width * 4, p.format, error);
}

// The cache calls back with the size and format it found, and the buffer is made to fit before the
// pixels are copied in. A failed read gives nullopt even if the buffer was already handed out.
std::optional<Pixels> read(const sw::ArtDiskCache& cache, const sw::ArtDiskCache::Key& key, std::string& problem) {
    Pixels p;
    const bool ok = cache.read(
        key,
        [&](int w, int h, std::uint32_t format) {
            p = {w, h, format, std::vector<unsigned char>(static_cast<std::size_t>(w) * h * 4)};
            return p.bytes.data();
        },
        problem);
    return ok ? std::optional(p) : std::nullopt;
}

TEST(ArtCache, ReadsBackWhatWasWrittenAndNothingElse) {
    test::TempDir dir;
    sw::ArtDiskCache cache(dir.path, 1 << 20);
    const sw::ArtDiskCache::Key key{0x1234, 40, 0};
    const Pixels picture = pattern(40, 30, 1);
    std::string error, problem;
    ASSERT_TRUE(write(cache, key, picture, error)) << error;
    EXPECT_EQ(read(cache, key, problem), picture);
    // One key is off by one in its first number, the other has the last two swapped. Both are
    // plain misses, which leave the problem text empty.
    for (const sw::ArtDiskCache::Key& other : {sw::ArtDiskCache::Key{0x1235, 40, 0}, sw::ArtDiskCache::Key{0x1234, 0, 40}})
        EXPECT_FALSE(read(cache, other, problem));
    EXPECT_EQ(problem, "");
}

// A file that cannot be trusted is passed over, named once, removed, and made again.
TEST(ArtCache, UntrustedFilesAreNamedRemovedAndWrittenAgain) {
    // The cache is passed along with the file because one kind of damage has to write a second
    // picture through it.
    struct Damage {
        const char* what;
        std::function<void(const fs::path& file, sw::ArtDiskCache& cache)> apply;
    };
    const sw::ArtDiskCache::Key key{0xabc, 20, 0};
    const std::vector<Damage> cases = {
        {"another program's file", [](const fs::path& f, sw::ArtDiskCache&) { std::ofstream(f) << "not pixels at all"; }},
        {"cut short", [](const fs::path& f, sw::ArtDiskCache&) { fs::resize_file(f, fs::file_size(f) - 7); }},
        {"a flipped pixel",
         [](const fs::path& f, sw::ArtDiskCache&) {
             std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
             // One byte is overwritten in place and the file keeps its length, so a check of the
             // size alone would not notice.
             io.seekp(-5, std::ios::end);
             io.put('\x5a');
         }},
        {"another picture under this name",
         [&](const fs::path& f, sw::ArtDiskCache& cache) {
             // This file is whole and valid for its own key, then moved over the expected one.
             // Only a key stored inside the file can show that it is the wrong picture.
             const sw::ArtDiskCache::Key other{0xdef, 20, 0};
             std::string error;
             ASSERT_TRUE(write(cache, other, pattern(20, 10, 9), error));
             fs::rename(cache.fileOf(other), f);
         }},
    };
    for (const Damage& d : cases) {
        // A new folder for each case keeps one kind of damage from reaching the next.
        test::TempDir dir;
        sw::ArtDiskCache cache(dir.path, 1 << 20);
        const Pixels picture = pattern(20, 10, 3);
        std::string error, problem;
        ASSERT_TRUE(write(cache, key, picture, error));
        const fs::path file = cache.fileOf(key);
        d.apply(file, cache);
        EXPECT_FALSE(read(cache, key, problem)) << d.what;
        EXPECT_NE(problem.find(file.string()), std::string::npos) << d.what << ": " << problem;
        EXPECT_FALSE(fs::exists(file)) << d.what;
        ASSERT_TRUE(write(cache, key, picture, error));
        // Cleared so that the next check proves the good read adds no message of its own.
        problem.clear();
        EXPECT_EQ(read(cache, key, problem), picture) << d.what;
        EXPECT_EQ(problem, "") << d.what;
    }
}

TEST(ArtCache, FolderKeepsWithinItsBudgetLeastRecentlyUsedFirst) {
    test::TempDir dir;
    const Pixels picture = pattern(64, 64, 5);  // 16 KiB a file
    const std::uintmax_t one = 64 * 64 * 4;
    // The budget is 40,960 bytes. Two pictures of 16,384 come to 32,768 and leave room for
    // whatever else a file holds, while three need 49,152, so the third write has to push one out.
    sw::ArtDiskCache cache(dir.path, one * 5 / 2);
    std::string error, problem;
    const auto key = [](int i) { return sw::ArtDiskCache::Key{static_cast<std::uint64_t>(i), 64, 0}; };
    // Each written (or read) a minute after the one before, so their order cannot tie.
    auto at = fs::file_time_type::clock::now() - std::chrono::hours(1);
    // Sets the file time by hand and moves the shared clock on. Counted back from now, key 0 gets
    // 59 minutes, key 1 gets 58, then key 0 again 57, which leaves key 1 the oldest when key 2
    // arrives.
    const auto age = [&](int i) { fs::last_write_time(cache.fileOf(key(i)), at += std::chrono::minutes(1)); };
    ASSERT_TRUE(write(cache, key(0), picture, error));
    age(0);
    ASSERT_TRUE(write(cache, key(1), picture, error));
    age(1);
    ASSERT_TRUE(read(cache, key(0), problem));  // used again: now the newer
    age(0);
    ASSERT_TRUE(write(cache, key(2), picture, error));
    EXPECT_TRUE(fs::exists(cache.fileOf(key(0))));
    EXPECT_FALSE(fs::exists(cache.fileOf(key(1))));
    EXPECT_TRUE(fs::exists(cache.fileOf(key(2))));
    std::uintmax_t total = 0;
    for (const auto& e : fs::directory_iterator(dir.path)) total += e.file_size();
    EXPECT_LE(total, one * 5 / 2);
}

TEST(ArtCache, ScenePlansSurviveAndADamagedListIsNamed) {
    test::TempDir dir;
    sw::ArtDiskCache cache(dir.path, 1 << 20);
    std::string error, problem;
    const sw::ArtDiskCache::Plan a{{"dirt.svg", 20, 20}, {"sky.svg", -3, -3}, {"hills_near.svg", 6, 5, 12}},
        b{{"ground.svg", 4, 4}};
    ASSERT_TRUE(cache.writePlan("1280x720 1", "Side Scroller", a, error)) << error;
    ASSERT_TRUE(cache.writePlan("1280x720 1", "Main Menu", b, error));
    ASSERT_TRUE(cache.writePlan("640x360 1", "Main Menu", a, error));
    const auto plans = cache.readPlans("1280x720 1", problem);
    EXPECT_EQ(plans.size(), 2u);
    EXPECT_EQ(plans.at("Side Scroller"), a);
    EXPECT_EQ(plans.at("Main Menu"), b);
    EXPECT_EQ(cache.readPlans("800x600 1", problem).size(), 0u);
    EXPECT_EQ(problem, "");
    std::ofstream(dir.path / "plans.json") << R"({"plans": {"1280x720 1": {"Main Menu": [[4, "ground.svg"]]}}})";
    EXPECT_TRUE(cache.readPlans("1280x720 1", problem).empty());
    EXPECT_NE(problem.find("plans.json"), std::string::npos) << problem;
    ASSERT_TRUE(cache.writePlan("1280x720 1", "Main Menu", b, error));  // a damaged list is begun again
    problem.clear();
    EXPECT_EQ(cache.readPlans("1280x720 1", problem).at("Main Menu"), b);
}

// A plan file that is wrong in any way is named, read as no plans, and begun again by the next
// write, on the cache's writer thread as on the main one.
TEST(ArtCache, AnyWrongPlanFileIsDroppedAndBegunAgain) {
    const char* const cases[] = {
        R"({"plans":{"1280x720 1.000000":5}})",
        R"({"plans":{"1280x720 1.000000":{"Main Menu":5}}})",
        R"({"plans":{"1280x720 1.000000":{"Main Menu":[["ground.svg"]]}}})",
        R"({"plans":{"1280x720 1.000000":{"Main Menu":[["ground.svg", 2.5]]}}})",
        R"({"plans":{"1280x720 1.000000":{"Main Menu":[["ground.svg", 1e999]]}}})",
        R"({"plans":{"1280x720 1.000000":{"Main Menu":[["ground.svg", 2147483648]]}}})",
        R"({"plans":{"1280x720 1.000000":{"Main Menu":[[null, 2]]}}})",
        R"({"plans":{"1280x720 1.000000":{"Main Menu":[["hills.svg", 2, 3]]}}})",
        R"({"plans":{"1280x720 1.000000":{"Main Menu":[["hills.svg", 2, 3, -1]]}}})",
        R"({"plans":{"1280x720 1.000000":{"Main Menu":[["hills.svg", 2, 3, 4096]]}}})",
        R"({"plans":[]})",
        R"({"plans":{}, "more": 1})",
        R"([])",
        R"({"plans":{"1280x720 1.000000":{"Main Menu":[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]}}})",
        "{\"plans\":",
    };
    const sw::ArtDiskCache::Plan b{{"ground.svg", 4, 4}};
    for (const char* text : cases) {
        test::TempDir dir;
        sw::ArtDiskCache cache(dir.path, 1 << 20);
        std::ofstream(dir.path / "plans.json") << text;
        sw::ArtDiskCache::Plans parsed;
        std::string problem, error;
        EXPECT_FALSE(sw::ArtDiskCache::parsePlans(text, parsed, problem)) << text;
        EXPECT_TRUE(parsed.empty()) << text;
        EXPECT_TRUE(cache.readPlans("1280x720 1.000000", problem).empty()) << text;
        EXPECT_NE(problem.find("plans.json"), std::string::npos) << text;
        ASSERT_TRUE(cache.writePlan("1280x720 1.000000", "Main Menu", b, error)) << text << ": " << error;
        problem.clear();
        EXPECT_EQ(cache.readPlans("1280x720 1.000000", problem).at("Main Menu"), b) << text;
        EXPECT_EQ(problem, "") << text;
    }
}

// The pictures themselves, made by SDL_image on the offscreen software renderer, cached in a folder.
struct Art {
    Art() {
        log.setEcho(false);
        fs::create_directories(artDir);
        picture("a.svg", "#2080c0");
        picture("b.svg", "#c08020");
    }
    void picture(const std::string& name, const std::string& color) {
        std::ofstream(artDir / name) << R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20">)"
                                     << R"(<rect width="40" height="20" fill=")" << color << R"("/></svg>)";
    }
    // A fresh backend, as a new run of the game makes, over the same cache folder.
    std::unique_ptr<sw::SdlBackend> run() {
        std::string error;
        auto backend = sw::SdlBackend::offscreen(320, 180, artDir, log, error);
        EXPECT_TRUE(backend) << error;
        backend->keepArtIn(cacheDir);
        return backend;
    }
    // One frame drawing the picture at 80 × 40 pixels in the middle; the colour there.
    static sw::Color frame(sw::SdlBackend& backend, const std::string& file) {
        sw::DrawList list;
        sw::DrawCommand c;
        c.center = {160, 90};
        c.size = {80, 40};
        c.sprite = file;
        list.add(c);
        sw::Image image;
        std::string error;
        EXPECT_TRUE(backend.capture(list, image, error)) << error;
        return image.at(160, 90);
    }
    // An earlier run drew scene A (a.svg), then B (b.svg), and kept their plans; the made pixels
    // have since gone from the disk.
    void playedScenesAAndBWithTheirPixelsGone() {
        {
            auto art = run();
            for (const std::string scene : {"A", "B"}) {
                art->sceneStarted(scene);
                for (int i = 0; i < 40; ++i) frame(*art, scene == "A" ? "a.svg" : "b.svg");
            }
            art->waitForArt();
        }
        for (const fs::path& file : cacheFiles()) fs::remove(file);
    }
    std::vector<fs::path> cacheFiles() const {
        std::vector<fs::path> files;
        for (const auto& e : fs::directory_iterator(cacheDir))
            if (e.path().extension() == ".px") files.push_back(e.path());
        return files;
    }

    // The folder is declared before the paths built from it, since members are initialised in that
    // order. The log belongs to the fixture and so gathers entries across every run of one test.
    test::TempDir dir;
    fs::path artDir = dir.path / "art", cacheDir = dir.path / "cache";
    sw::Log log;
};

bool same(sw::Color a, sw::Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

TEST(ArtCache, APictureIsReadBackUntilItsSvgChangesAndADamagedCopyIsMadeAgain) {
    Art f;
    sw::Color first;
    {
        auto art = f.run();
        first = Art::frame(*art, "a.svg");
        // Waits for outstanding art work before the run ends, so the next run can find the picture
        // on disk.
        art->waitForArt();
        EXPECT_EQ(art->artCounts().rasterised, 1);
    }
    ASSERT_EQ(f.cacheFiles().size(), 1u);
    {
        auto art = f.run();
        EXPECT_TRUE(same(Art::frame(*art, "a.svg"), first));
        EXPECT_EQ(art->artCounts().rasterised, 0);  // read back
    }
    // A broken cache file: one line names it, the picture is made and kept again.
    const fs::path file = f.cacheFiles().front();
    // An 80 by 40 picture needs 12,800 bytes for its pixels, so 100 bytes cannot hold it.
    fs::resize_file(file, 100);
    {
        auto art = f.run();
        EXPECT_TRUE(same(Art::frame(*art, "a.svg"), first));
        art->waitForArt();
        EXPECT_EQ(art->artCounts().rasterised, 1);
        int lines = 0;
        // Each comparison adds 0 or 1, so this counts the entries that name the file, over all
        // runs so far.
        for (const sw::LogEntry& e : f.log.entries()) lines += e.text.find(file.string()) != std::string::npos;
        EXPECT_EQ(lines, 1);
    }
    EXPECT_EQ(f.cacheFiles().size(), 1u);
    EXPECT_GT(fs::file_size(file), 100u);
    // Another colour is another picture.
    f.picture("a.svg", "#ff0000");
    {
        auto art = f.run();
        EXPECT_FALSE(same(Art::frame(*art, "a.svg"), first));
        EXPECT_EQ(art->artCounts().rasterised, 1);
        art->waitForArt();
    }
    // The new colour got a file of its own, and the one for the old colour is still there.
    EXPECT_EQ(f.cacheFiles().size(), 2u);
}

// What a scene drew first is made while another scene is on the screen: the change into it
// waits for no picture, even when the pixels are no longer on disk.
TEST(ArtCache, ASceneDrawnBeforeHasItsArtMadeAheadOfTheChange) {
    if (test::heldToOneCore()) GTEST_SKIP() << "on one core nothing is made ahead (see OnOneCore… below)";
    Art f;
    f.playedScenesAAndBWithTheirPixelsGone();
    auto art = f.run();
    art->sceneStarted("A");
    Art::frame(*art, "a.svg");
    const int waited = art->artCounts().waitedFor;
    EXPECT_EQ(waited, 1);
    art->waitForArt();
    Art::frame(*art, "a.svg");  // takes in what the background made
    art->sceneStarted("B");
    Art::frame(*art, "b.svg");
    EXPECT_EQ(art->artCounts().waitedFor, waited);
    EXPECT_EQ(art->artCounts().rasterised, 2);  // both made again, B's in the background
}

// This process held to one of the cores it may use, as `taskset -c 0` holds the game.
struct OneCore {
    OneCore() {
        sched_getaffinity(0, sizeof before, &before);
        cpu_set_t one;
        CPU_ZERO(&one);
        for (int c = 0; c < CPU_SETSIZE; ++c)
            if (CPU_ISSET(c, &before)) {
                CPU_SET(c, &one);
                break;
            }
        sched_setaffinity(0, sizeof one, &one);
    }
    ~OneCore() { sched_setaffinity(0, sizeof before, &before); }
    cpu_set_t before;
};

// On one core no thread makes pictures ahead: what a scene will draw is made when a frame
// first shows it, and nothing is left queued for a background that never runs (waiting for
// the background once never ended).
TEST(ArtCache, OnOneCoreEveryPictureIsMadeWhenFirstDrawnAndNothingWaitsForever) {
    Art f;
    f.playedScenesAAndBWithTheirPixelsGone();
    const sw::Color drawnB = [&] {
        auto art = f.run();
        art->sceneStarted("B");
        return Art::frame(*art, "b.svg");
    }();
    for (const fs::path& file : f.cacheFiles()) fs::remove(file);
    OneCore one;
    auto art = f.run();
    art->sceneStarted("A");  // B's first pictures are in the plan
    Art::frame(*art, "a.svg");
    art->waitForArt();
    EXPECT_EQ(art->artCounts().rasterised, 1) << "nothing made ahead";
    art->sceneStarted("B");
    EXPECT_TRUE(same(Art::frame(*art, "b.svg"), drawnB));
    EXPECT_EQ(art->artCounts().rasterised, 2);
    art->waitForArt();
}

// The wrong-typed plan that once ended every window start in the cache's writer thread.
TEST(ArtCache, AWrongPlanFileIsNamedOnceAndTheSceneIsPlannedAgain) {
    Art f;
    fs::create_directories(f.cacheDir);
    std::ofstream(f.cacheDir / "plans.json") << R"({"plans":{"320x180 1.000000":5}})";
    {
        auto art = f.run();
        art->sceneStarted("A");
        for (int i = 0; i < 40; ++i) Art::frame(*art, "a.svg");
        art->sceneStarted("B");
        art->waitForArt();
    }
    ASSERT_EQ(f.log.entries().size(), 1u);
    EXPECT_NE(f.log.entries()[0].text.find("plans.json"), std::string::npos) << f.log.entries()[0].text;
    sw::ArtDiskCache cache(f.cacheDir, 1 << 20);
    std::string problem;
    const auto plans = cache.readPlans("320x180 1.000000", problem);
    EXPECT_EQ(problem, "");
    ASSERT_EQ(plans.count("A"), 1u);
    EXPECT_EQ(plans.at("A").at(0).file, "a.svg");
}

// Shutting down with pictures still being made and written leaves no half file behind.
TEST(ArtCache, ShutdownWithWorkPendingLeavesOnlyWholeFiles) {
    Art f;
    const std::vector<std::string> files = {"p0.svg", "p1.svg", "p2.svg", "p3.svg", "p4.svg", "p5.svg", "p6.svg", "p7.svg"};
    {
        auto art = f.run();
        sw::DrawList list;
        for (int i = 0; i < 8; ++i) {
            f.picture(files[i], i % 2 ? "#108040" : "#4080c0");
            sw::DrawCommand c;
            c.center = {-2000, 90};  // off the screen: made in the background
            // Widths run from 400 to 680, so even the widest reaches no further right than -1660
            // and none of them touches the screen.
            c.size = {400.0f + 40 * i, 200};
            c.sprite = files[i];
            list.add(c);
        }
        sw::Image image;
        std::string error;
        ASSERT_TRUE(art->capture(list, image, error));
    }  // the run ends at once
    // Looks at everything in the folder, so a leftover under a temporary name would fail here.
    for (const auto& e : fs::directory_iterator(f.cacheDir))
        EXPECT_TRUE(e.path().extension() == ".px" || e.path().filename() == "plans.json") << e.path();
    auto art = f.run();
    for (const std::string& file : files) Art::frame(*art, file);
    // The log covers both runs, so neither the abrupt end nor the drawing after it may have
    // reported anything.
    EXPECT_EQ(f.log.entries().size(), 0u);
}

}  // namespace
