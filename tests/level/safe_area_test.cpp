#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "level/player.h"
#include "level/player_at_level2.h"
#include "physics/collider.h"
#include "pieces/snap_to_place.h"
#include "render/camera.h"
#include "render/sprite_renderer.h"
#include "support/headless.h"
#include "ui/ui_rect.h"

namespace {

// The narrowest screen the game supports, and how far inside its side edges what matters stays.
constexpr float kNarrowAspect = 4.0f / 3.0f;
constexpr float kSideMargin = 0.2f;

struct Box {
    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    void add(sw::Vec3 p) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    bool empty() const { return minX > maxX; }
};

void addRect(Box& box, const sw::Transform& t, sw::Vec2 centre, sw::Vec2 size) {
    for (float sx : {-0.5f, 0.5f})
        for (float sy : {-0.5f, 0.5f}) box.add(t.transformPoint({centre.x + sx * size.x, centre.y + sy * size.y, 0}));
}

// What the player sees of an object: its picture, else its colliders, else its place.
Box seen(const sw::SceneObject& o) {
    Box box;
    const sw::Transform& t = o.transform();
    if (const auto* sprite = o.getComponent<sw::SpriteRenderer>()) {
        const sw::Vec2 px = sprite->pixelSize();
        if (px.x > 0 && px.y > 0) addRect(box, t, {0, 0}, {px.x / 100, px.y / 100});
    }
    if (box.empty())
        for (const auto& c : o.components()) {
            if (const auto* b = dynamic_cast<const sw::BoxCollider*>(c.get())) addRect(box, t, b->offset(), b->size());
            if (const auto* r = dynamic_cast<const sw::CircleCollider*>(c.get())) {
                const float s = std::max(std::abs(t.lossyScale().x), std::abs(t.lossyScale().y));
                const sw::Vec3 m = t.transformPoint({r->offset().x, r->offset().y, 0});
                box.add({m.x - s * r->radius(), m.y - s * r->radius(), 0});
                box.add({m.x + s * r->radius(), m.y + s * r->radius(), 0});
            }
        }
    if (box.empty()) box.add(t.position());
    return box;
}

bool onCanvas(const sw::SceneObject& o) {
    for (const sw::Transform* t = &o.transform(); t; t = t->parent())
        if (t->object().getComponent<sw::UIRect>()) return true;
    return false;
}

bool draggable(const sw::SceneObject& o) {
    for (const auto& c : o.components())
        if (c->typeName().rfind("Drag", 0) == 0) return true;
    return false;
}

sw::SceneObject* startMarker(const sw::Scene& scene) {
    if (auto* p = scene.findFirst<stepwise::Player>()) return p->startPosition.get();
    if (auto* p = scene.findFirst<stepwise::PlayerAtLevel2>()) return p->startPosition.get();
    return nullptr;
}

class SafeArea : public ::testing::TestWithParam<std::string> {};

// On a 4:3 screen the camera shows its height times 4/3 and no more: the walker, its start mark,
// the exit, every hazard, arrow and tagged thing, every piece the player moves and the places
// they snap to must be there.
TEST_P(SafeArea, EverythingThatMattersIsOnAFourByThreeScreen) {
    test::HeadlessGame g;
    ASSERT_TRUE(g.start(GetParam()));
    g.frames(1);
    const sw::Scene& scene = g.host.engine.scene();
    sw::Camera* cam = sw::Camera::main(g.host.engine.scene());
    ASSERT_NE(cam, nullptr);
    const sw::Vec3 c = cam->object().transform().position();
    const float halfH = cam->orthographicSize, halfW = halfH * kNarrowAspect - kSideMargin;

    std::vector<const sw::SceneObject*> checked;
    sw::SceneObject* walker = scene.findWithTag("Player");
    ASSERT_NE(walker, nullptr);
    sw::SceneObject* start = startMarker(scene);
    ASSERT_NE(start, nullptr) << "the walker has no start mark";
    checked.push_back(start);
    bool exit = false;
    for (const auto& o : scene.objects()) {
        if (onCanvas(*o) || o->compareTag("MainCamera")) continue;
        if (o->tag() != "Untagged" || draggable(*o)) checked.push_back(o.get());
        // Where a piece snaps to is where the player must see it go.
        if (const auto* snap = o->getComponent<stepwise::SnapToPlace>(); snap && snap->target)
            checked.push_back(snap->target.get());
        exit = exit || o->tag().rfind("ExitGround", 0) == 0;
    }
    // A course's exit is the designer's; the editor keeps elements inside the same area.
    if (GetParam() != "Play Ur Level") {
        EXPECT_TRUE(exit) << "no exit";
    }
    EXPECT_NE(std::find(checked.begin(), checked.end(), walker), checked.end());

    for (const sw::SceneObject* o : checked) {
        const Box b = seen(*o);
        std::ostringstream where;
        where << o->name() << " (" << o->tag() << ") spans x " << b.minX << ".." << b.maxX << ", y " << b.minY
              << ".." << b.maxY << "; the 4:3 view keeps x within " << c.x - halfW << ".." << c.x + halfW
              << ", y within " << c.y - halfH << ".." << c.y + halfH;
        EXPECT_TRUE(b.minX >= c.x - halfW && b.maxX <= c.x + halfW && b.minY >= c.y - halfH && b.maxY <= c.y + halfH)
            << where.str();
    }
}

std::vector<std::string> playedScenes() {
    std::vector<std::string> out = test::shippedLevels();
    out.push_back("Play Ur Level");
    return out;
}

INSTANTIATE_TEST_SUITE_P(Shipped, SafeArea, ::testing::ValuesIn(playedScenes()), [](const auto& info) {
    std::string n = info.param;
    std::erase(n, ' ');
    return n;
});

}  // namespace
