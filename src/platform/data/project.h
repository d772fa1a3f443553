#pragma once
#include <array>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "scene/math.h"
#include "scene/scene_manager.h"

namespace sw {

struct AxisMapping {
    std::vector<std::string> negative, positive;  // key names
};

struct QualityLevel {
    std::string name;
    float particleScale = 1;   // share of particles drawn
    float textureScale = 1;    // resolution of rasterised art
    bool antiAliasing = true;
};

// The physics step Box2D is stepped with, in seconds, and the gravity it can take.
inline constexpr double kMinPhysicsStep = 0.002;
inline constexpr double kMaxPhysicsStep = 0.1;
inline constexpr double kMaxGravity = 1000;

// assets/project.json and assets/build.json: what the game is made of.
struct Project {
    std::array<std::string, 32> layers;
    std::set<std::string> tags;  // empty: any tag
    // collides[a] has bit b set when layer a collides with layer b.
    std::array<std::uint32_t, 32> collides;
    std::map<std::string, AxisMapping> axes;
    std::map<std::string, std::vector<std::string>> buttons;
    double physicsStep = 0.02;
    Vec2 gravity{0, -9.81f};
    std::vector<QualityLevel> quality;
    int defaultQuality = 0;
    std::map<std::string, std::string> settings;
    std::vector<BuildEntry> build;

    Project();
    // Reads both files; false with every problem in errors.
    bool load(const std::filesystem::path& assetsDir, std::vector<std::string>& errors);
    // The two files' texts; `label` names the file in the messages.
    bool parseProject(const std::string& text, const std::string& label, std::vector<std::string>& errors);
    bool parseBuildList(const std::string& text, const std::string& label, std::vector<std::string>& errors);
    int layer(const std::string& name) const;
    std::string setting(const std::string& key, const std::string& fallback = "") const;
};

}  // namespace sw
