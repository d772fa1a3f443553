#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "support/headless.h"

namespace {

namespace fs = std::filesystem;

// Every shipped scene, cut short or with bytes changed, must fail cleanly or load and run:
// never crash. Mangled values reach every field reader of every component type.
TEST(BrokenFiles, DamagedShippedScenesNeverCrashTheLoader) {
    test::HeadlessGame g;
    std::mt19937 rng(1234);
    int files = 0;
    for (const auto& entry : fs::directory_iterator(STEPWISE_ASSETS_DIR "/scenes")) {
        if (entry.path().extension() != ".json") continue;
        ++files;
        const std::string text = test::readText(entry.path());
        for (int cut = 1; cut <= 8; ++cut) {
            sw::LoadedScene out;
            std::vector<std::string> errors;
            EXPECT_FALSE(g.host.loader->parseScene(text.substr(0, text.size() * cut / 9), "cut", out, errors));
            EXPECT_FALSE(errors.empty());
        }
        const std::string swaps = "0-9\"#[]{}:,.ae ";
        for (int round = 0; round < 40; ++round) {
            std::string mangled = text;
            for (int k = 0; k < 3; ++k)
                mangled[rng() % mangled.size()] = swaps[rng() % swaps.size()];
            sw::LoadedScene out;
            std::vector<std::string> errors;
            const bool ok = g.host.loader->parseScene(mangled, "mangled", out, errors);
            EXPECT_EQ(ok, errors.empty());
            if (!ok) continue;
            // Still valid: odd values must also run.
            g.host.engine.scene().unloadAll();
            g.host.engine.scene().adopt(std::move(out.objects));
            g.frames(3);
        }
    }
    EXPECT_GT(files, 0);
}

}  // namespace
