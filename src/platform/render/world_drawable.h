#pragma once
#include <string>

#include "render/camera.h"
#include "render/draw_list.h"

namespace sw {

class ArtSizes;

// What a world drawable needs for one frame: the main camera's projection and the pictures'
// own sizes.
struct WorldView {
    Projection projection;
    ArtSizes* art = nullptr;

    // A picture centred at a world point, worldSize in world units; a negative width or
    // height mirrors it (the command's size stays positive).
    void addSprite(DrawList& out, const std::string& file, Vec3 center, Vec2 worldSize, float rotation, Color color,
                   bool flipX = false, bool flipY = false, int picture = -1) const;
};

// A component that draws into the world, sorted by its order (then creation order).
class WorldDrawable {
public:
    virtual ~WorldDrawable() = default;
    virtual int drawOrder() const = 0;
    // Drawn after the UI canvas: an effect that must be seen through a panel's dimming.
    virtual bool aboveUi() const { return false; }
    virtual void draw(const WorldView& view, DrawList& out) const = 0;
};

}  // namespace sw
