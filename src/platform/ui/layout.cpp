/*
 * Works out where a UI object sits on the screen. placementOf finds the outermost canvas, lists
 * the objects between it and the target, and applies childPlacement from the canvas downwards, so
 * each step needs only its parent's Placement. Origins are in screen pixels, while min and max
 * stay in the element's own unscaled pixels. Nothing is cached: a call reflects the transforms and
 * screen size of that moment.
 */
#include "ui/layout.h"

#include <algorithm>
#include <vector>

#include "render/draw_list.h"
#include "render/render_system.h"
#include "scene/engine.h"
#include "scene/scene_object.h"
#include "ui/canvas.h"
#include "ui/ui_rect.h"

namespace sw {

Rect Placement::screenRect() const {
    const Vec2 a = toScreen(min), b = toScreen(max);
    // A negative scale mirrors the element; its rectangle is still the same area.
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.x, b.x) - x0, std::max(a.y, b.y) - y0};
}

const Screen& screenOf(const Engine& engine) {
    // Static because a reference to it is returned. A Screen service takes precedence over the
    // render system's screen.
    static const Screen kHeadless{};
    if (const Screen* s = engine.service<Screen>()) return *s;
    if (const RenderSystem* r = engine.service<RenderSystem>()) return r->screen();
    return kHeadless;
}

Placement canvasPlacement(const Canvas& canvas, const Screen& screen) {
    const float s = canvas.scaleFactor(screen);
    Placement p;
    p.scale = {s, s};
    // Dividing by the scale turns the screen back into reference pixels: 3840x2160 at scale 2
    // gives 1920x1080.
    p.max = {static_cast<float>(screen.width) / s, static_cast<float>(screen.height) / s};
    return p;
}

Placement childPlacement(const Placement& parent, const SceneObject& child) {
    Vec2 anchorMin{0, 0}, anchorMax{1, 1}, pivot{0.5f, 0.5f}, sizeDelta{0, 0};
    if (const UIRect* r = child.getComponent<UIRect>()) {
        anchorMin = r->anchorMin;
        anchorMax = r->anchorMax;
        pivot = r->pivot;
        sizeDelta = r->size;
    }
    const Transform& t = child.transform();
    const Vec2 span = parent.max - parent.min;
    // The size adds to the span between the anchors. In a parent 400 wide, anchors 0.25 and 0.75
    // with size 20 give 200 + 20 = 220; with equal anchors the size stands alone.
    const Vec2 size{(anchorMax.x - anchorMin.x) * span.x + sizeDelta.x, (anchorMax.y - anchorMin.y) * span.y + sizeDelta.y};
    const Vec2 anchorPoint{parent.min.x + span.x * (anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x),
                           parent.min.y + span.y * (anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y)};
    // The local position is an offset from the anchor point in the parent's unscaled pixels, so it
    // is added before toScreen applies the parent's scale.
    const Vec2 pivotAt = anchorPoint + t.localPosition().xy();
    Placement p;
    p.origin = parent.toScreen(pivotAt);
    p.scale = {parent.scale.x * t.localScale().x, parent.scale.y * t.localScale().y};
    // The pivot becomes local zero: a width of 220 with pivot 0.5 runs from -110 to 110.
    p.min = {-pivot.x * size.x, -pivot.y * size.y};
    p.max = {(1 - pivot.x) * size.x, (1 - pivot.y) * size.y};
    p.rotation = parent.rotation + t.localRotation();
    return p;
}

Canvas* rootCanvasOf(const SceneObject& object) {
    Canvas* found = nullptr;
    // The walk continues past a canvas it finds, so the one nearest the root wins.
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (Canvas* c = t->object().getComponent<Canvas>()) found = c;
    return found;
}

bool placementOf(const SceneObject& object, const Screen& screen, Placement& out) {
    const Canvas* canvas = rootCanvasOf(object);
    if (!canvas) return false;
    std::vector<const SceneObject*> chain;
    // The canvas is on the object or above it, so the walk meets it before parents run out. If it
    // is on the object itself, the chain stays empty and the canvas's own placement is the result.
    for (const SceneObject* o = &object; o != &canvas->object(); o = &o->transform().parent()->object())
        chain.push_back(o);
    out = canvasPlacement(*canvas, screen);
    // The chain was gathered from the object upwards, so it is applied in reverse.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) out = childPlacement(out, **it);
    return true;
}

}  // namespace sw
