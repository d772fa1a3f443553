/*
 * Writes small scene and template files into temporary folders, loads them through
 * SceneFileLoader, and checks the store of parsed texts behind it. write() and scene() make the
 * input, and firstObject() folds a load into one string, either the object's name or the errors,
 * so that tests can compare it directly. The count from parsed().parses() shows whether a load
 * used a kept parse or made a new one. The last test makes the same check on the shipped scenes
 * and templates.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "support/engine_fixture.h"
#include "support/headless.h"

using namespace sw;

namespace {

namespace fs = std::filesystem;

// An ofstream does not create folders, so the parents come first. The temporary stream closes at
// the end of its statement, so the whole text is on disk before the caller loads it.
void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// The name goes in unescaped, so it must hold no quote or backslash. Names of equal length give
// files of equal size, which the "One" and "Two" edit below relies on.
std::string scene(const std::string& object) {
    return R"({"name": "S", "objects": [{"name": ")" + object + R"(", "components": [{"type": "Probe"}]}]})";
}

// The name of the one object a scene file builds, or its errors.
std::string firstObject(const SceneFileLoader& loader, const std::string& file) {
    LoadedScene out;
    std::vector<std::string> errors;
    if (!loader.loadScene(file, out, errors)) return test::joinLines(errors);
    return out.objects.root() ? out.objects.root()->name() : "(none)";
}

TEST(ParsedFiles, AFileEditedSinceItWasParsedIsParsedAgain) {
    test::EngineFixture f;
    test::TempDir dir;
    const fs::path file = dir.path / "scenes/A.json";
    write(file, scene("One"));
    SceneFileLoader loader(f.types, dir.path, f.layers);
    loader.parsed().prefetch({"scenes/A.json"});
    EXPECT_EQ(firstObject(loader, "scenes/A.json"), "One");
    EXPECT_EQ(firstObject(loader, "scenes/A.json"), "One");
    EXPECT_EQ(loader.parsed().parses(), 1) << "an unchanged file is parsed once";

    // Same size and the same modification time: only the text tells.
    const auto stamp = fs::last_write_time(file);
    write(file, scene("Two"));
    // Writing has just moved the time on, so the old stamp must go back after the write.
    fs::last_write_time(file, stamp);
    EXPECT_EQ(firstObject(loader, "scenes/A.json"), "Two");

    // Built anew each time: changing one load's objects leaves the next load as the file says.
    LoadedScene first;
    std::vector<std::string> errors;
    ASSERT_TRUE(loader.loadScene("scenes/A.json", first, errors));
    first.objects.root()->setName("Changed");
    EXPECT_EQ(firstObject(loader, "scenes/A.json"), "Two");

    // A kept parse must not stand in for a file that is gone.
    fs::remove(file);
    EXPECT_NE(firstObject(loader, "scenes/A.json").find("assets/scenes/A.json: cannot be read"), std::string::npos);
}

TEST(ParsedFiles, ABrokenFileGivesTheSameOneLineEveryTime) {
    test::EngineFixture f;
    test::TempDir dir;
    write(dir.path / "scenes/Bad.json", R"({"name": "S", "objects": [)");
    write(dir.path / "templates/Bad.json", R"({"name": )");
    const std::vector<std::string> names = {"scenes/Bad.json", "templates/Bad.json", "scenes/Missing.json"};

    // What a loader that never kept a parse says.
    SceneFileLoader plain(f.types, dir.path, f.layers);
    // All three calls add to this one list, and whole lists are compared later, so the rounds
    // below must load in the same order and add one line each.
    std::vector<std::string> expected;
    LoadedScene s;
    ObjectTree t;
    // The label carries the "assets/" prefix because loadScene and loadTemplate put it in their
    // own messages.
    EXPECT_FALSE(plain.parseScene(test::readText(dir.path / "scenes/Bad.json"), "assets/scenes/Bad.json", s, expected));
    EXPECT_FALSE(
        plain.parseTemplate(test::readText(dir.path / "templates/Bad.json"), "assets/templates/Bad.json", t, expected));
    EXPECT_FALSE(plain.loadScene("scenes/Missing.json", s, expected));
    ASSERT_EQ(expected.size(), 3u);

    SceneFileLoader loader(f.types, dir.path, f.layers);
    loader.parsed().prefetch(names);
    for (int round = 0; round < 3; ++round) {
        std::vector<std::string> errors;
        EXPECT_FALSE(loader.loadScene("scenes/Bad.json", s, errors));
        EXPECT_FALSE(loader.loadTemplate("templates/Bad.json", t, errors));
        EXPECT_FALSE(loader.loadScene("scenes/Missing.json", s, errors));
        EXPECT_EQ(errors, expected) << "round " << round;
    }
    // Nine loads, but only two files have a text to parse: the missing one adds nothing to the
    // count.
    EXPECT_LE(loader.parsed().parses(), 2) << "a broken text is kept with its error too";
}

TEST(ParsedFiles, EachLoaderKeepsItsOwnAndStopsWithWorkPending) {
    test::EngineFixture f;
    test::TempDir a, b;
    std::vector<std::string> many;
    for (int i = 0; i < 200; ++i) {
        const std::string name = "scenes/S" + std::to_string(i) + ".json";
        write(a.path / name, scene("A"));
        write(b.path / name, scene("B"));
        many.push_back(name);
    }
    {
        SceneFileLoader first(f.types, a.path, f.layers);
        // Both loaders ask for the same relative names, so a store shared between them would
        // answer "A" for both.
        SceneFileLoader second(f.types, b.path, f.layers);
        first.parsed().prefetch(many);
        second.parsed().prefetch(many);
        EXPECT_EQ(firstObject(first, "scenes/S7.json"), "A");
        EXPECT_EQ(firstObject(second, "scenes/S7.json"), "B");
        // A later list goes on after the first, on the same thread or a new one.
        first.parsed().prefetch({"scenes/S0.json"});
    }  // both go with files still waiting: nothing is left running
    SceneFileLoader third(f.types, a.path, f.layers);
    third.parsed().prefetch(many);
    for (const std::string& name : many) ASSERT_EQ(firstObject(third, name), "A") << name;
    // The loop may ask for a file while the background is still busy with the list. If both sides
    // parsed it, the count would pass 200.
    EXPECT_EQ(third.parsed().parses(), 200) << "each file parsed once, here or in the background";
}

}  // namespace

namespace {

// The names parsed ahead are the names the loads ask for: nothing is parsed twice.
TEST(ParsedFiles, ARunParsedAheadParsesNothingAgain) {
    test::HeadlessGame g;
    g.host.parseAhead();
    int files = 0;
    for (const auto& scene : test::shippedScenes()) {
        ASSERT_TRUE(g.start(scene.name)) << scene.name;
        ++files;
    }
    for (const auto& entry : fs::recursive_directory_iterator(STEPWISE_ASSETS_DIR "/templates")) {
        if (entry.path().extension() != ".json") continue;
        // Template names are relative, without extension and with forward slashes:
        // templates/Effects/Jump.json is asked for as "Effects/Jump".
        const std::string path = fs::relative(entry.path(), STEPWISE_ASSETS_DIR "/templates").replace_extension().generic_string();
        EXPECT_NE(g.host.templates.get(path), nullptr) << path;
        ++files;
    }
    // One file is counted per scene and per template. A name spelled one way ahead and another way
    // by the load would be parsed twice and push the count above this.
    EXPECT_EQ(g.host.loader->parsed().parses(), files);
}

}  // namespace
