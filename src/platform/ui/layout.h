#pragma once
#include "scene/math.h"
#include "ui/rect.h"

namespace sw {

class Canvas;
class Engine;
class SceneObject;
struct Screen;

// Where a UI element sits: screen = origin + scale * local, with its rectangle in local
// reference pixels (the pivot is the local origin).
struct Placement {
    Vec2 origin;
    Vec2 scale{1, 1};
    Vec2 min, max;
    float rotation = 0;  // drawn only: layout and hits ignore it

    Vec2 toScreen(Vec2 local) const { return {origin.x + scale.x * local.x, origin.y + scale.y * local.y}; }
    Rect screenRect() const;
};

// The surface size the engine's window provides, or the headless default.
const Screen& screenOf(const Engine& engine);

Placement canvasPlacement(const Canvas& canvas, const Screen& screen);
// A child's placement in its parent's: from its UIRect, or stretched over the parent without one.
Placement childPlacement(const Placement& parent, const SceneObject& child);

// The outermost canvas above the object (or on it); inner canvases are plain containers.
Canvas* rootCanvasOf(const SceneObject& object);
// False if the object is not under a canvas.
bool placementOf(const SceneObject& object, const Screen& screen, Placement& out);

}  // namespace sw
