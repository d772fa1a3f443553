#include <gtest/gtest.h>

#include <string>

#include "support/headless.h"

namespace {

// docs/scene-format.md is where a level designer looks a component up: every registered type
// has its entry there, and its entry (to the next heading) names every field a scene may set.
TEST(SceneFormatDoc, NamesEveryComponentTypeAndEachOfItsSceneFields) {
    const std::string doc = test::readText(STEPWISE_ASSETS_DIR "/../docs/scene-format.md");
    ASSERT_FALSE(doc.empty());
    test::HeadlessGame g;
    for (const auto& type : g.host.types.types()) {
        const std::size_t at = doc.find("**" + type->name + "**");
        if (at == std::string::npos) {
            ADD_FAILURE() << type->name << " has no entry (**" << type->name << "**)";
            continue;
        }
        std::size_t end = std::min(doc.find("\n### ", at), doc.find("\n## ", at));
        const std::string entry = doc.substr(at, end == std::string::npos ? std::string::npos : end - at);
        for (const auto& field : type->fields) {
            if (!field.settable) continue;
            EXPECT_NE(entry.find("`" + field.name + "`"), std::string::npos)
                << type->name << "." << field.name << " is not in its entry";
        }
    }
}

}  // namespace
