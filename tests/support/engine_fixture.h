#pragma once
#include <string>
#include <vector>

#include "core/log.h"
#include "core/random.h"
#include "data/scene_file.h"
#include "scene/engine.h"
#include "scene/reflection.h"
#include "scene/templates.h"
#include "support/probe.h"

namespace test {

// Lines of a log or a file, one per line, for messages that read well when a test fails.
inline std::string joinLines(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out.append(l).append("\n");
    return out;
}

// A bare engine with no assets: scenes are built in code or parsed from text.
struct EngineFixture {
    EngineFixture() : engine(log, random, types, templates) {
        log.setEcho(false);
        registerProbe(types);
        Probe::journal().clear();
    }

    void frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) engine.frame(dt);
    }
    sw::Scene& scene() { return engine.scene(); }

    // Parses a scene text and adopts it; the errors are returned.
    std::vector<std::string> load(const std::string& text, const std::string& label = "test.json");

    sw::Log log;
    sw::Random random;
    sw::TypeRegistry types;
    sw::TemplateStore templates;
    sw::Engine engine;
    std::array<std::string, 32> layers{"Default", "", "", "Ground", "", "UI", "Player"};
};

}  // namespace test
