#pragma once
#include <string>

#include "render/fadable.h"
#include "render/world_drawable.h"
#include "scene/assets.h"
#include "scene/component.h"
#include "scene/math.h"

namespace sw {

// Draws one SVG picture at its object's place. Mirroring comes from a negative scale or the
// flip flags; the picture turns with the object.
class SpriteRenderer : public Component, public Fadable, public WorldDrawable {
public:
    Sprite sprite;
    Color color{1, 1, 1, 1};
    int order = 0;       // higher draws on top
    Vec2 size{0, 0};     // world units before scale; 0 = the picture's own size at 100 px per unit
    bool flipX = false;
    bool flipY = false;
    // Grows with the camera's view, about its own place, whatever the screen's shape: `cover`
    // fills the whole view keeping the picture's shape (a menu's backdrop), `width` spans the
    // view's width and keeps its height (the ground strip under it).
    enum class Fit { none, cover, width };
    Fit fit = Fit::none;

    float alpha() const override { return color.a; }
    void setAlpha(float a) override { color.a = a; }

    // The picture's rectangle in pixels at 100 per world unit, before the object's scale: `size`
    // where it is set, else the picture's own size (one side 0 keeps the picture's shape).
    // {0, 0} without a picture.
    Vec2 pixelSize() const;

    int drawOrder() const override { return order; }
    void draw(const WorldView& view, DrawList& out) const override;

private:
    // The picture's number, kept while `sprite` names the same file.
    mutable int picture_ = -1;
    mutable std::string numbered_;
};

}  // namespace sw
