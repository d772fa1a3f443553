#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/headless.h"

namespace pieces_test {

// The camera at the origin of a 1920 × 1080 screen, 100 pixels per unit: world (x, y) is
// pixel (960 + 100x, 540 + 100y).
inline sw::Vec2 px(float x, float y) { return {960 + 100 * x, 540 + 100 * y}; }

inline std::string sceneWith(const std::string& objects) {
    return R"({"name": "Pieces", "objects": [
      {"id": "cam", "name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
       "components": [{"type": "Camera"}]})" +
           objects + "]}";
}

// A headless game on a scene of pieces, with input put into the next frame as the platform
// would: after the frame's flags are cleared, before physics and the pointer calls.
struct PieceGame : test::HeadlessGame, sw::System {
    explicit PieceGame(const std::string& objects) {
        EXPECT_TRUE(loadText(sceneWith(objects)));
        host.engine.addSystem(*this);
        frames(1);
    }
    void readEvents() override {
        if (next) next();
        next = nullptr;
    }
    // Runs one frame with the given input.
    void step(std::function<void()> input) {
        next = std::move(input);
        frames(1);
    }
    void press(sw::Vec2 at) {
        step([this, at] {
            host.input.pointerMoved(at);
            host.input.pointerButton(true);
        });
    }
    void moveTo(sw::Vec2 at) {
        step([this, at] { host.input.pointerMoved(at); });
    }
    void release() {
        step([this] { host.input.pointerButton(false); });
    }
    void touch(int id, sw::Vec2 at, sw::TouchPhase phase) {
        step([this, id, at, phase] { host.input.touchEvent(id, at, phase); });
    }
    sw::SceneObject& object(const std::string& path) {
        sw::SceneObject* o = host.engine.scene().find(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    template <class T>
    T& component(const std::string& path) {
        T* c = object(path).getComponent<T>();
        if (!c) throw std::runtime_error("no such component on " + path);
        return *c;
    }
    sw::Vec3 at(const std::string& path) { return object(path).transform().position(); }

    std::function<void()> next;
};

}  // namespace pieces_test
