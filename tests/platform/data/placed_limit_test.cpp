#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <nlohmann/json.hpp>

#include "data/placed_templates.h"

namespace {

using nlohmann::json;

// Templates that each place the one below twenty times: six levels would write out 64 million
// objects. The placing stops at its bound with one line, long before the memory runs out.
TEST(PlacedTemplates, AChainOfTemplatesPlacingEachOtherIsStoppedWithOneLine) {
    std::map<std::string, std::shared_ptr<const json>> files;
    files["Chain/0"] = std::make_shared<json>(json::parse(R"({"name": "Leaf"})"));
    for (int level = 1; level <= 6; ++level) {
        json t = {{"name", "Level" + std::to_string(level)}, {"children", json::array()}};
        for (int i = 0; i < 20; ++i) t["children"].push_back({{"template", "Chain/" + std::to_string(level - 1)}});
        files["Chain/" + std::to_string(level)] = std::make_shared<json>(t);
    }
    std::vector<std::string> errors;
    sw::TemplatePlacer placer(
        [&](const std::string& path, std::string& error) -> std::shared_ptr<const json> {
            if (auto it = files.find(path); it != files.end()) return it->second;
            error = "no template '" + path + "'";
            return nullptr;
        },
        "assets/scenes/Chain.json", errors);
    json objects = json::parse(R"([{"template": "Chain/6"}])");
    placer.placeAll(objects);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("assets/scenes/Chain.json: ", 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find("places more than 65536 objects"), std::string::npos) << errors[0];
}

}  // namespace
