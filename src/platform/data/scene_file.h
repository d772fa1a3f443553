#pragma once
#include <array>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "data/anim_controller_cache.h"
#include "data/parsed_files.h"
#include "files/asset_files.h"
#include "scene/scene.h"

namespace sw {

class TypeRegistry;
class TemplateStore;
class Log;

struct LoadedScene {
    std::string name;
    ObjectTree objects;
    std::vector<std::pair<std::string, ObjectTree>> templates;  // kept aside, spawnable by id
};

// Reads scene and template files with full validation. Every problem is reported as
// "<file>: object '<id>': field '<field>': <what>"; a broken file yields no objects at all.
class SceneFileLoader {
public:
    SceneFileLoader(const TypeRegistry& types, std::filesystem::path assetsDir, std::array<std::string, 32> layers);

    // `name` is a file of the assets folder: "scenes/Level01.json", "templates/Effects/Jump.json".
    bool loadScene(const std::string& name, LoadedScene& out, std::vector<std::string>& errors) const;
    bool loadTemplate(const std::string& name, ObjectTree& out, std::vector<std::string>& errors) const;
    // From text (tests, tools); `label` names the source in the messages.
    bool parseScene(const std::string& text, const std::string& label, LoadedScene& out,
                    std::vector<std::string>& errors) const;
    bool parseTemplate(const std::string& text, const std::string& label, ObjectTree& out,
                       std::vector<std::string>& errors) const;

    const std::filesystem::path& assetsDir() const { return assetsDir_; }
    const AssetFiles& files() const { return files_; }
    // Controllers named by the scenes this loader reads, each read once.
    AnimControllerCache& controllers() const { return controllers_; }
    // The scene and template files it has parsed; a window run parses the build list ahead.
    ParsedFiles& parsed() const { return parsed_; }
    int layerByName(const std::string& name) const;
    // The tags objects may carry (assets/project.json); none given, any tag is taken.
    void setTags(std::set<std::string> tags) { tags_ = std::move(tags); }
    const std::set<std::string>& tags() const { return tags_; }
    // How messages name a file: relative to the folder that holds assets/.
    std::string labelOf(const std::filesystem::path& file) const;
    const std::array<std::string, 32>& layers() const { return layers_; }

private:
    bool buildScene(const nlohmann::json& j, const std::string& label, LoadedScene& out,
                    std::vector<std::string>& errors) const;
    bool buildTemplate(const nlohmann::json& j, const std::string& label, ObjectTree& out,
                       std::vector<std::string>& errors) const;

    const TypeRegistry& types_;
    std::filesystem::path assetsDir_;
    AssetFiles files_;
    mutable AnimControllerCache controllers_{files_};
    mutable ParsedFiles parsed_{files_};
    std::array<std::string, 32> layers_;
    std::set<std::string> tags_;
};

}  // namespace sw
