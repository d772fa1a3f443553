#pragma once
#include "render/fadable.h"
#include "scene/assets.h"
#include "scene/component.h"
#include "scene/math.h"

namespace sw {

class TypeRegistry;

// A picture (or, without a sprite, a plain coloured rectangle) filling its element's rect.
// Scene files call it "Image" (the C++ name leaves sw::Image to captured frames).
class UiImage : public Component, public Fadable {
public:
    Sprite sprite;
    Color color{1, 1, 1, 1};
    bool preserveAspect = false;  // fit the picture inside the rect instead of stretching it
    bool raycastTarget = true;    // blocks presses to whatever lies behind it

    float alpha() const override { return color.a; }
    void setAlpha(float a) override { color.a = a; }

    static void registerTo(TypeRegistry& types);
};

}  // namespace sw
