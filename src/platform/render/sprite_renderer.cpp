#include "render/sprite_renderer.h"

#include "render/art_sizes.h"
#include "scene/transform.h"

namespace sw {

void SpriteRenderer::draw(const WorldView& view, DrawList& out) const {
    if (sprite.empty()) return;
    Vec2 s = size;
    if (s.x == 0 || s.y == 0) {
        // A missing side follows the picture's own proportions.
        const Vec2 own = view.art ? view.art->pixelSize(sprite.file) * 0.01f : Vec2{};
        if (own.x <= 0 || own.y <= 0) return;
        if (s.x == 0 && s.y == 0) s = own;
        else if (s.x == 0) s.x = s.y * own.x / own.y;
        else s.y = s.x * own.y / own.x;
    }
    const Transform& t = transform();
    const Vec3 scale = t.lossyScale();
    view.addSprite(out, sprite.file, t.position(), {s.x * scale.x, s.y * scale.y}, t.rotation(), color, flipX, flipY);
}

}  // namespace sw
