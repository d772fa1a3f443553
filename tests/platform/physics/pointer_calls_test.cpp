#include <gtest/gtest.h>

#include "support/headless.h"

namespace {

class Touched : public sw::Component {
public:
    int downs = 0, ups = 0;
    void onPointerDown() override { ++downs; }
    void onPointerUp() override { ++ups; }
};

// A box in the middle of the world, and a button over the screen's left edge that also
// covers a second box behind it.
const char* kScene = R"({"name": "Pointer", "objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
  {"name": "Box", "position": [0, 0], "components": [{"type": "BoxCollider", "size": [2, 2]}]},
  {"name": "Hidden", "position": [-8, 0], "components": [{"type": "BoxCollider", "size": [2, 2]}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Cover", "position": [160, 0], "components": [
      {"type": "UIRect", "anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "size": [320, 400]},
      {"type": "Image"}, {"type": "Button"}]}]}]})";

struct PointerGame : test::HeadlessGame {
    PointerGame() {
        EXPECT_TRUE(loadText(kScene));
        box = &host.engine.scene().find("Box")->addComponent<Touched>();
        hidden = &host.engine.scene().find("Hidden")->addComponent<Touched>();
        frames(2);
    }
    Touched* box;
    Touched* hidden;
};

// The input layer's "this frame" flags are cleared at the start of a frame, so events are
// injected after beginFrame by a system placed before the pointer step.
struct Injector : sw::System {
    std::function<void()> next;
    void readEvents() override {
        if (next) next();
        next = nullptr;
    }
};

TEST(PhysicsPointer, ThePressGoesToTheColliderUnderItAndTheReleaseBackToIt) {
    PointerGame g;
    Injector inject;
    g.host.engine.addSystem(inject);
    inject.next = [&] { g.host.input.pointerMoved({960 + 50, 540 + 30}); g.host.input.pointerButton(true); };
    g.frames(1);
    EXPECT_EQ(g.box->downs, 1);
    EXPECT_EQ(g.box->ups, 0);
    // Released far away: still the box that was pressed.
    inject.next = [&] { g.host.input.pointerMoved({1800, 1000}); g.host.input.pointerButton(false); };
    g.frames(1);
    EXPECT_EQ(g.box->ups, 1);
    // A press on empty world reaches nothing.
    inject.next = [&] { g.host.input.pointerMoved({1700, 100}); g.host.input.pointerButton(true); };
    g.frames(1);
    inject.next = [&] { g.host.input.pointerButton(false); };
    g.frames(1);
    EXPECT_EQ(g.box->downs, 1);
    EXPECT_EQ(g.box->ups, 1);
}

TEST(PhysicsPointer, APressTakenByTheUiNeverReachesTheColliderBehindIt) {
    PointerGame g;
    Injector inject;
    g.host.engine.addSystem(inject);
    inject.next = [&] { g.host.input.pointerMoved({160, 540}); g.host.input.pointerButton(true); };
    g.frames(1);
    inject.next = [&] { g.host.input.pointerButton(false); };
    g.frames(1);
    EXPECT_EQ(g.hidden->downs, 0);
    EXPECT_EQ(g.hidden->ups, 0);
}

}  // namespace
