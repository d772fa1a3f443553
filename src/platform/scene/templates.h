#pragma once
#include <functional>
#include <map>
#include <string>

#include "scene/scene.h"

namespace sw {

class TypeRegistry;

// Templates kept aside for spawning: files of assets/templates, loaded on first use and kept,
// and the ones a scene file marks, kept while that scene is loaded.
class TemplateStore {
public:
    using FileLoader = std::function<bool(const std::string& path, ObjectTree& out)>;
    void setFileLoader(FileLoader loader) { loader_ = std::move(loader); }

    // nullptr if there is no such template (or its file is broken; the loader logs why).
    const SceneObject* get(const std::string& path);
    // A scene's templates are kept as its file is read, before the old scene unloads; the
    // unload then drops the old scene's and keeps these.
    void keepSceneTemplate(const std::string& name, ObjectTree tree);
    void clearSceneTemplates() { sceneTemplates_ = std::move(incoming_), incoming_.clear(); }
    bool has(const std::string& path);

private:
    FileLoader loader_;
    std::map<std::string, ObjectTree> files_;
    std::map<std::string, ObjectTree> sceneTemplates_;
    std::map<std::string, ObjectTree> incoming_;  // the next scene's, until the old one unloads
};

// Deep copy of an object tree: components with their field values, children; references
// that point inside the tree point inside the copy.
ObjectTree cloneTree(const SceneObject& original);

}  // namespace sw
