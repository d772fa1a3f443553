/*
 * Finds where an element lies on the screen by asking the layout code for its placement, and
 * registers the element's fields and its SetActive operation.
 */
#include "ui/ui_rect.h"

#include "data/field_traits.h"
#include "scene/scene_object.h"
#include "ui/layout.h"

namespace sw {

Rect UIRect::screenRect() const {
    Placement p;
    // The scene is tested first: without one, placementOf() is not called and the rect is empty.
    if (!object().scene() || !placementOf(object(), screenOf(engine()), p)) return {};
    return p.screenRect();
}

void UIRect::SetActive(bool on) { object().setActive(on); }

void UIRect::registerTo(TypeRegistry& types) {
    registerType<UIRect>(types, "UIRect")
        .field("anchorMin", &UIRect::anchorMin)
        .field("anchorMax", &UIRect::anchorMax)
        .field("pivot", &UIRect::pivot)
        .field("size", &UIRect::size)
        .op("SetActive", &UIRect::SetActive);
}

}  // namespace sw
