/*
 * Holds the folders of the runtime to the layering written in its README. floorsOf turns the
 * README's list into floors with the folders each may include, and strayIncludes reports the
 * includes of a text that break this. The tests compare the list with the folders on disk, run
 * every file of each floor through the check, and keep game folders from taking a floor's name.
 * The last one tries both helpers on made-up text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/headless.h"

namespace {

namespace fs = std::filesystem;

// One runtime folder and the other folders its files may include; its own name need not be in the
// set.
struct Floor {
    std::string name;
    std::set<std::string> mayInclude;
};

// The runtime's floors as src/platform/README.md lists them, lowest first, one a line:
// "- `data/` (includes `core/`, `files/`, `scene/`) — …"; "every floor below" names all the
// floors listed before it.
std::vector<Floor> floorsOf(const std::string& readme) {
    // A line counts only if it has this exact shape, up to the dash after the bracket; others are
    // skipped without a word. The list ends at the first closing bracket, so it cannot hold
    // brackets itself.
    static const std::regex entry(R"(^- `(\w+)/` \(includes ([^)]*)\) — )");
    // Takes only names in backticks with a slash, so "nothing of ours" gives an empty set.
    static const std::regex named(R"(`(\w+)/`)");
    std::vector<Floor> floors;
    std::istringstream in(readme);
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (!std::regex_search(line, m, entry)) continue;
        Floor floor{m[1], {}};
        // Needs a variable of its own, because the regex iterators below point into this string.
        const std::string list = m[2];
        // Works because floors holds just the entries read so far, so the order of the README's
        // lines decides what "below" means.
        if (list.find("every floor below") != std::string::npos)
            for (const Floor& below : floors) floor.mayInclude.insert(below.name);
        for (std::sregex_iterator it(list.begin(), list.end(), named), end; it != end; ++it)
            floor.mayInclude.insert((*it)[1]);
        floors.push_back(std::move(floor));
    }
    return floors;
}

// Each include of `text` (a file of `floor`, named `label`) that leads into a folder other
// than its own floor and those it may include, as "label:line: …".
std::vector<std::string> strayIncludes(const Floor& floor, const std::string& text, const std::string& label) {
    // Matches quoted includes with a folder and takes the first folder of the path. Angle brackets
    // and a bare "x.h" do not match and are let through.
    static const std::regex include(R"(^\s*#\s*include\s*"(\w+)/)");
    std::vector<std::string> stray;
    std::istringstream in(text);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        // Counted before the filter, so the number is that of the line in the file, starting at 1.
        ++number;
        std::smatch m;
        if (!std::regex_search(line, m, include)) continue;
        const std::string folder = m[1];
        if (folder != floor.name && !floor.mayInclude.count(folder))
            stray.push_back(label + ":" + std::to_string(number) + ": " + floor.name + "/ includes " + folder + "/");
    }
    return stray;
}

const fs::path kRuntime = fs::path(STEPWISE_ASSETS_DIR) / ".." / "src" / "platform";

std::vector<Floor> runtimeFloors() { return floorsOf(test::readText(kRuntime / "README.md")); }

TEST(RuntimeFloors, TheListNamesEveryFolderOnceAndEachFloorOnlyFloorsBelowIt) {
    const std::vector<Floor> floors = runtimeFloors();
    std::set<std::string> listed;
    for (const Floor& floor : floors) {
        // The floor is entered before its own includes are looked at, which is why the check below
        // has to rule out its own name separately.
        EXPECT_TRUE(listed.insert(floor.name).second) << floor.name << "/ is listed twice";
        EXPECT_TRUE(fs::is_directory(kRuntime / floor.name)) << floor.name << "/ is listed but not there";
        // web/ is the browser build's side of several floors: the ones it stands in for name it.
        for (const std::string& below : floor.mayInclude)
            EXPECT_TRUE((listed.count(below) && below != floor.name) || below == "web")
                << floor.name << "/ may include " << below << "/, which is not listed below it";
    }
    // The other direction: a new folder without a line in the README would otherwise escape the
    // include check, which visits listed floors only.
    for (const auto& entry : fs::directory_iterator(kRuntime)) {
        if (!entry.is_directory()) continue;
        const std::string folder = entry.path().filename().string();
        EXPECT_TRUE(listed.count(folder)) << folder << "/ is not in the list of floors";
    }
}

// Files in subfolders are judged by the floor at the top of their path. Each stray include is a
// failure of its own, so one run shows them all.
TEST(RuntimeFloors, EveryFileIncludesOnlyItsOwnFloorAndThoseItsFloorMayInclude) {
    for (const Floor& floor : runtimeFloors())
        for (const auto& entry : fs::recursive_directory_iterator(kRuntime / floor.name)) {
            if (!entry.is_regular_file()) continue;
            const std::string label = fs::relative(entry.path(), kRuntime).string();
            for (const std::string& stray : strayIncludes(floor, test::readText(entry.path()), label))
                ADD_FAILURE() << stray;
        }
}

// The game's folders and the runtime's are both include roots, so a name both use would make
// "x/y.h" mean two folders.
TEST(RuntimeFloors, NoGameFolderHasTheNameOfAFloor) {
    for (const auto& entry : fs::directory_iterator(kRuntime / "..")) {
        if (!entry.is_directory() || entry.path().filename() == "platform") continue;
        EXPECT_FALSE(fs::exists(kRuntime / entry.path().filename()))
            << "src/" << entry.path().filename().string() << "/ has the name of a floor of the runtime";
    }
}

// Guards the guards: if a pattern stopped matching, the test over the real files would find
// nothing and pass.
TEST(RuntimeFloors, AnIncludeOfAHigherFloorOrOfGameCodeIsCaught) {
    const Floor scene{"scene", {"core"}};
    struct Case {
        const char* text;
        bool caught;
    };
    // The fourth and fifth lead to floors that scene may not include, the fifth with odd spacing;
    // level/ is no floor of the list at all.
    const Case cases[] = {
        {"#include \"scene/engine.h\"", false},
        {"#include \"core/log.h\"", false},
        {"#include <nlohmann/json.hpp>", false},
        {"#include \"data/scene_file.h\"", true},
        {"  #  include \"app/host.h\"", true},
        {"#include \"level/walker.h\"", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(strayIncludes(scene, c.text, "scene/x.cpp").size(), c.caught ? 1u : 0u) << c.text;
    const std::vector<Floor> floors = floorsOf("- `core/` (includes nothing of ours) — a\n"
                                               "- `scene/` (includes `core/`) — b\n"
                                               "- `app/` (includes every floor below, `web/`) — c\n");
    ASSERT_EQ(floors.size(), 3u);
    EXPECT_TRUE(floors[0].mayInclude.empty());
    // core and scene come from "every floor below", web from being named beside it, though it has
    // no line here.
    EXPECT_EQ(floors[2].mayInclude, (std::set<std::string>{"core", "scene", "web"}));
}

}  // namespace
