#include "render/world_drawable.h"

#include <cmath>

#include "render/art_sizes.h"

namespace sw {

void WorldView::addSprite(DrawList& out, const std::string& file, Vec3 center, Vec2 worldSize, float rotation,
                          Color color, bool flipX, bool flipY, int picture) const {
    if (file.empty() || worldSize.x == 0 || worldSize.y == 0 || color.a <= 0) return;
    DrawCommand& c = out.add();
    c.kind = DrawCommand::Kind::sprite;
    // The name as the frame's pictures keep it: the caller's string may not outlive the list.
    if (picture >= 0 && art) c.sprite = art->fileOf(picture);
    else c.sprite = file;
    c.picture = picture;
    c.center = projection.toScreen(center);
    c.size = {std::abs(worldSize.x) * projection.pixelsPerUnit, std::abs(worldSize.y) * projection.pixelsPerUnit};
    c.rotation = rotation - projection.rotation;
    c.flipX = flipX != (worldSize.x < 0);
    c.flipY = flipY != (worldSize.y < 0);
    c.color = color;
}

}  // namespace sw
