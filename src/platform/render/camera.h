#pragma once
#include "scene/component.h"
#include "scene/math.h"

namespace sw {

class Scene;

// Where the world lands on the screen for one frame: the camera's eye, turn and zoom, and the
// screen's size. Cheap to copy; the draw pass takes one per frame.
struct Projection {
    Vec2 eye;                   // world point at the centre of the screen
    float rotation = 0;         // of the camera, degrees counter-clockwise
    float pixelsPerUnit = 100;
    Vec2 screen{1920, 1080};    // pixels

    Vec2 toScreen(Vec3 world) const;   // pixels from the bottom-left
    Vec3 toWorld(Vec2 pixels) const;   // on the plane z = 0
};

// An orthographic view of the world. orthographicSize is half the view's height in world
// units; the width follows the screen's aspect. The view is centred on the object's position.
class Camera : public Component {
public:
    float orthographicSize = 5.4f;
    Color backgroundColor{0.53f, 0.77f, 0.93f, 1};

    // The first live camera on an object tagged "MainCamera", or nullptr.
    static Camera* main(Scene& scene);

    float aspect() const;  // screen width / height
    Projection projection() const;
    Vec2 worldToScreen(Vec3 world) const { return projection().toScreen(world); }
    Vec3 screenToWorld(Vec2 pixels) const { return projection().toWorld(pixels); }

    Vec2 right() const;
    Vec2 up() const;
    Vec3 forward() const { return {0, 0, 1}; }
};

}  // namespace sw
