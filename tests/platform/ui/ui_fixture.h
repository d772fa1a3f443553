#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "input/input.h"
#include "render/draw_list.h"
#include "scene/system.h"
#include "support/engine_fixture.h"
#include "ui/button.h"
#include "ui/register_ui_types.h"
#include "ui/ui_system.h"

namespace test {

// Feeds input events at the start of a frame, after the input layer has cleared the last one.
struct InputFeed : sw::System {
    std::vector<std::function<void()>> pending;
    void readEvents() override {
        for (auto& f : pending) f();
        pending.clear();
    }
};

// A headless engine with the input layer and the UI, and a recorder of what the world behind
// the UI would see in its pointer step.
struct UiFixture : EngineFixture {
    struct WorldProbe : sw::System {
        sw::Input* input = nullptr;
        bool sawUnclaimedPress = false;
        void pointerCalls() override {
            if (input->pointerWentDown() && !input->pointerClaimed()) sawUnclaimedPress = true;
        }
    };

    UiFixture() : ui(engine, STEPWISE_FIXTURES_DIR "/assets/art") {
        sw::registerUiTypes(types);
        engine.provide(screen);
        engine.provide(input);
        engine.addSystem(feed);
        engine.provide(ui);
        world.input = &input;
        engine.addSystem(world);
    }

    void loadOk(const std::string& text) {
        const auto errors = load(text);
        ASSERT_TRUE(errors.empty()) << errors.front();
        frames(1);
    }
    void inject(std::function<void()> f) { feed.pending.push_back(std::move(f)); }
    // Press on one frame, release on the next, at one point.
    void tap(sw::Vec2 at) { tap(at, at); }
    void tap(sw::Vec2 down, sw::Vec2 up) {
        inject([this, down] { input.pointerMoved(down); input.pointerButton(true); });
        frames(1);
        inject([this, up] { input.pointerMoved(up); input.pointerButton(false); });
        frames(1);
    }
    void key(const std::string& name) {
        inject([this, name] { input.key(name, true); });
        frames(1);
        inject([this, name] { input.key(name, false); });
        frames(1);
    }
    sw::Button& button(const std::string& path) { return *scene().find(path)->getComponent<sw::Button>(); }
    // Counts the clicks of every button, by path.
    std::vector<std::string> clicks;
    void recordClicks() {
        for (const auto& o : scene().objects())
            if (auto* b = o->getComponent<sw::Button>()) b->addListener([this, p = o->path()] { clicks.push_back(p); });
    }
    std::vector<sw::DrawCommand> drawn() {
        sw::DrawList list;
        ui.draw(list);
        return list.commands();
    }

    sw::Screen screen;
    sw::Input input;
    InputFeed feed;
    sw::UiSystem ui;
    WorldProbe world;
};

}  // namespace test
