/*
 * Parses scene text for the bare engine. Templates are stored before the objects are adopted; if
 * parsing fails, the current scene stays and the errors go back to the caller.
 */
#include "support/engine_fixture.h"

namespace test {

std::vector<std::string> EngineFixture::load(const std::string& text, const std::string& label) {
    sw::SceneFileLoader loader(types, STEPWISE_FIXTURES_DIR "/assets", layers);
    sw::LoadedScene loaded;
    std::vector<std::string> errors;
    if (loader.parseScene(text, label, loaded, errors)) {
        for (auto& [id, tree] : loaded.templates) templates.keepSceneTemplate(id, std::move(tree));
        engine.scene().adopt(std::move(loaded.objects));
    }
    return errors;
}

}  // namespace test
