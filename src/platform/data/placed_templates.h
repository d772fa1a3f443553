#pragma once
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace sw {

// Writes out the templates a data file places ({"template": "UI/LevelHud", "overrides": …}), so
// that the objects are then built exactly as if the file held them. Each written-out object
// carries the key kPlacedKey, which tells the builder where it came from: its messages then name
// the instance and the path inside the template, and the dump names the template.
class TemplatePlacer {
public:
    // The parsed file of a template path ("UI/LevelHud"), or null after adding the line that says why.
    using Reader = std::function<std::shared_ptr<const nlohmann::json>(const std::string& path, std::string& error)>;

    TemplatePlacer(Reader read, std::string label, std::vector<std::string>& errors);

    // Replaces every instance in a list of objects (and their children) by its objects.
    void placeAll(nlohmann::json& objects);
    // A template file's own root, which may be an instance too.
    void placeRoot(nlohmann::json& root);

private:
    void placeInList(nlohmann::json& list, const std::string& within);
    void placeIn(nlohmann::json& object, const std::string& within);
    bool place(nlohmann::json& instance, const std::string& within);
    std::shared_ptr<const nlohmann::json> writtenOut(const std::string& path, const std::string& where,
                                                     const std::string& context);
    void report(const std::string& where, const std::string& message);

    Reader read_;
    std::string label_;
    std::vector<std::string>& errors_;
    std::vector<std::string> placing_;  // the instances being written out, outermost first
    std::vector<std::string> paths_;    // and their templates
    std::map<std::string, std::shared_ptr<const nlohmann::json>> done_;  // written out, by path
    // Placements inside placements multiply: the objects copied so far, held to a bound.
    std::size_t copied_ = 0;
    bool tooMany_ = false;
};

// The key a written-out object carries: {"in": "instance 'hud' of UI/LevelHud", "at": "Title",
// "template": "UI/LevelHud" (its root only), "overridden": ["Text.text", …]}.
inline constexpr const char* kPlacedKey = "$placed";

}  // namespace sw
