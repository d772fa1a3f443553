#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sw {

class Engine;
struct ObjectTree;

struct BuildEntry {
    std::string name;
    std::string file;    // in assets/scenes
    bool level = false;  // a puzzle level: the level select shows it and the last one ends the campaign
};

// The build list and the deferred load: a load asked for in a frame happens at its end.
class SceneManager {
public:
    // Builds a scene file into a detached tree; false (errors logged) if the file is broken.
    using FileLoader = std::function<bool(const std::string& file, ObjectTree& out, std::string& sceneName)>;

    explicit SceneManager(Engine& engine) : engine_(engine) {}
    void setBuildList(std::vector<BuildEntry> list) { build_ = std::move(list); }
    void setFileLoader(FileLoader loader) { loader_ = std::move(loader); }
    const std::vector<BuildEntry>& buildList() const { return build_; }
    // The puzzle levels follow each other in the build list: from the first one's index, this many.
    int firstLevelIndex() const;
    int levelCount() const;

    // Requests; a name or index not in the build list logs an error and changes nothing.
    void load(const std::string& name);
    void load(int buildIndex);
    bool loadPending() const { return pending_.has_value(); }

    // Loads a scene file now (the start of a run); index −1 if it is not in the build list.
    bool loadNow(const std::string& file, int buildIndex);
    void performPendingLoad();

    const std::string& activeName() const { return activeName_; }
    int activeBuildIndex() const { return activeIndex_; }
    int indexOfFile(const std::string& file) const;
    int indexOfName(const std::string& name) const;

private:
    Engine& engine_;
    std::vector<BuildEntry> build_;
    FileLoader loader_;
    std::optional<int> pending_;
    std::string activeName_;
    int activeIndex_ = -1;
};

}  // namespace sw
