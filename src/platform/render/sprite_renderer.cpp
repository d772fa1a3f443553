/*
 * Works out how large a sprite appears in the world and hands it to the view for drawing. The base
 * size comes from the component, with missing sides filled in from the picture, then the object's
 * scale and the fit to the camera's view are applied in that order.
 */
#include "render/sprite_renderer.h"

#include <algorithm>
#include <cmath>

#include "render/art_sizes.h"
#include "render/render_system.h"
#include "scene/engine.h"
#include "scene/transform.h"

namespace sw {

namespace {
// World size before scale, from the picture's own size where a side is 0; {0, 0} when it
// cannot be known.
template <class OwnSize>
Vec2 worldSize(Vec2 size, const Sprite& sprite, OwnSize ownSize) {
    if (sprite.empty()) return {};
    Vec2 s = size;
    // With size {2, 0} and a 400 by 200 picture, own is {4, 2} and the height becomes 2 * 2 / 4 =
    // 1.
    if (s.x == 0 || s.y == 0) {
        // A missing side follows the picture's own proportions.
        const Vec2 own = ownSize() * 0.01f;
        if (own.x <= 0 || own.y <= 0) return {};
        if (s.x == 0 && s.y == 0) s = own;
        else if (s.x == 0) s.x = s.y * own.x / own.y;
        else s.y = s.x * own.y / own.x;
    }
    return s;
}
}  // namespace

Vec2 SpriteRenderer::pixelSize() const {
    ArtSizes* art = nullptr;
    if (auto* render = engine().service<RenderSystem>()) art = &render->art();
    return worldSize(size, sprite, [&] { return art ? art->pixelSize(sprite.file) : Vec2{}; }) * 100.0f;
}

void SpriteRenderer::draw(const WorldView& view, DrawList& out) const {
    // A negative number is looked up again on the next draw; a valid one is reused until the file
    // changes.
    if (!view.art || sprite.empty()) picture_ = -1;
    else if (picture_ < 0 || sprite.file != numbered_) {
        picture_ = view.art->numberOf(sprite.file);
        numbered_ = sprite.file;
    }
    const Vec2 s = worldSize(size, sprite, [&] { return picture_ >= 0 ? view.art->pixelSize(picture_) : Vec2{}; });
    if (s.x == 0 || s.y == 0) return;
    const Transform& t = transform();
    const Vec3 scale = t.lossyScale();
    Vec2 drawn{s.x * scale.x, s.y * scale.y};
    const float w = std::fabs(drawn.x), h = std::fabs(drawn.y);
    if (fit != Fit::none && w > 0 && h > 0) {
        const Vec2 seen = view.projection.screen * (1 / view.projection.pixelsPerUnit);
        // The factor is at least 1, so cover never shrinks: 4 by 3 in a 16 by 9 view grows by 4 to
        // 16 by 12. Both fits keep the signs, and so the mirroring, of a negative scale.
        if (fit == Fit::cover) drawn = drawn * std::max({1.0f, seen.x / w, seen.y / h});
        else drawn.x = std::copysign(std::max(w, seen.x), drawn.x);
    }
    view.addSprite(out, sprite.file, t.position(), drawn, t.rotation(), color, flipX, flipY, picture_);
}

}  // namespace sw
