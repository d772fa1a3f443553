#pragma once
#include "scene/component.h"
#include "scene/math.h"
#include "ui/rect.h"

namespace sw {

class TypeRegistry;

// The layout of a UI element in its parent's rectangle. Its size is the anchors' span of the
// parent plus `size`; its pivot sits at the anchor point plus the Transform's local position
// (reference pixels), and the Transform's local scale scales it about the pivot.
class UIRect : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 size{100, 100};

    // In screen pixels from the bottom-left; empty when not under a canvas.
    Rect screenRect() const;
    // Shows or hides the element: a panel's own close button needs nothing else alive.
    void SetActive(bool on);

    static void registerTo(TypeRegistry& types);
};

}  // namespace sw
