/*
 * Drives the engine's scene manager with scene texts held in memory instead of files on disk.
 * ManagedScenes gives it a build list and a loader callback that parses from a map. Each test
 * first puts up the menu with loadNow, which acts at once and returns whether it worked. A change
 * asked for with load() takes effect only when a frame is run.
 */
#include <gtest/gtest.h>

#include <map>

#include "support/engine_fixture.h"

using namespace sw;
using test::EngineFixture;
using test::Probe;

namespace {

struct ManagedScenes : EngineFixture {
    ManagedScenes() {
        // The order sets the build index: Menu is 0 and Level is 1. The broken scene is left out,
        // so the test loads it by file name.
        engine.scenes().setBuildList({{"Menu", "menu.json"}, {"Level", "level.json"}});
        engine.scenes().setFileLoader([this](const std::string& file, ObjectTree& out, std::string& name) {
            SceneFileLoader loader(types, STEPWISE_FIXTURES_DIR "/assets", layers);
            LoadedScene loaded;
            std::vector<std::string> errors;
            // at() throws on an unknown key, so any file a test loads must be in the map.
            if (!loader.parseScene(files.at(file), file, loaded, errors)) {
                for (auto& e : errors) log.error(e);
                return false;
            }
            // The outputs are filled only after a clean parse; a failed one returns before
            // touching them.
            out = std::move(loaded.objects);
            name = loaded.name;
            return true;
        });
    }
    // Default member values are set before the constructor body runs, even though this stands
    // below it.
    std::map<std::string, std::string> files = {
        {"menu.json", R"({"name": "Menu", "objects": [{"name": "M", "components": [{"type": "Probe", "label": "m"}]}]})"},
        {"level.json", R"({"name": "Level", "objects": [{"name": "L", "components": [{"type": "Probe", "label": "l"}]}]})"},
        {"broken.json", R"({"name": "Broken", "objects": [{"components": [{"type": "Nope"}]}]})"}};
};

TEST(SceneManager, LoadsHappenAtTheEndOfTheFrame) {
    ManagedScenes f;
    ASSERT_TRUE(f.engine.scenes().loadNow("menu.json", 0));
    f.frames(1);
    f.engine.scenes().load("Level");
    EXPECT_EQ(f.engine.scenes().activeName(), "Menu");
    EXPECT_NE(f.scene().find("M"), nullptr);
    f.frames(1);
    EXPECT_EQ(f.engine.scenes().activeName(), "Level");
    EXPECT_EQ(f.engine.scenes().activeBuildIndex(), 1);
    EXPECT_EQ(f.scene().find("M"), nullptr);
    EXPECT_NE(f.scene().find("L"), nullptr);
    f.engine.scenes().load(0);
    f.frames(1);
    EXPECT_EQ(f.engine.scenes().activeName(), "Menu");
}

TEST(SceneManager, ABadNameOrIndexLogsAnErrorAndKeepsTheScene) {
    ManagedScenes f;
    ASSERT_TRUE(f.engine.scenes().loadNow("menu.json", 0));
    // Valid indexes are 0 and 1, so 2 is the first one past the end.
    f.engine.scenes().load(2);
    f.engine.scenes().load(-1);
    f.engine.scenes().load("Credits");
    // A load wrongly queued by one of the calls above would take effect in this frame.
    f.frames(1);
    EXPECT_EQ(f.engine.scenes().activeName(), "Menu");
    EXPECT_NE(f.scene().find("M"), nullptr);
    EXPECT_TRUE(f.log.contains("Cannot load scene: invalid build index 2"));
    EXPECT_TRUE(f.log.contains("Scene 'Credits' couldn't be loaded because it is not in the build list"));
}

TEST(SceneManager, ABrokenSceneFileKeepsTheCurrentScene) {
    ManagedScenes f;
    ASSERT_TRUE(f.engine.scenes().loadNow("menu.json", 0));
    EXPECT_FALSE(f.engine.scenes().loadNow("broken.json", -1));
    EXPECT_NE(f.scene().find("M"), nullptr);
    EXPECT_EQ(f.engine.scenes().activeName(), "Menu");
}

TEST(SceneManager, ObjectsMarkedToSurviveOutliveLoads) {
    ManagedScenes f;
    ASSERT_TRUE(f.engine.scenes().loadNow("menu.json", 0));
    SceneObject& keeper = f.scene().createObject("Music");
    keeper.addComponent<Probe>().label = "music";
    keeper.setSurviveLoads(true);
    f.frames(1);
    f.engine.scenes().load("Level");
    f.frames(1);
    EXPECT_NE(f.scene().find("Music"), nullptr);
    // Music was made before Level's probe "l", and the menu's probe "m" is gone.
    EXPECT_EQ(f.scene().findFirst<Probe>()->label, "music");  // still first in creation order
}

}  // namespace
