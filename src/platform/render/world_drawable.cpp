/*
 * Turns a picture in world units into a screen sprite command through the view's projection,
 * adding nothing for an empty name, a zero size or a fully transparent colour.
 */
#include "render/world_drawable.h"

#include <cmath>

namespace sw {

void WorldView::addSprite(DrawList& out, const std::string& file, Vec3 center, Vec2 worldSize, float rotation,
                          Color color, bool flipX, bool flipY, int picture) const {
    if (file.empty() || worldSize.x == 0 || worldSize.y == 0 || color.a <= 0) return;
    DrawCommand c;
    c.kind = DrawCommand::Kind::sprite;
    c.sprite = file;
    c.picture = picture;
    c.center = projection.toScreen(center);
    c.size = {std::abs(worldSize.x) * projection.pixelsPerUnit, std::abs(worldSize.y) * projection.pixelsPerUnit};
    c.rotation = rotation - projection.rotation;
    // A negative width toggles the flip, so it cancels a flipX of true: width -2 at 50 pixels per
    // unit gives size 100.
    c.flipX = flipX != (worldSize.x < 0);
    c.flipY = flipY != (worldSize.y < 0);
    c.color = color;
    out.add(std::move(c));
}

}  // namespace sw
