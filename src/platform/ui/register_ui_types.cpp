/*
 * Enters the UI's component types in a registry by calling each one's own registerTo; a new widget
 * that should come with the rest needs its call added here.
 */
#include "ui/register_ui_types.h"

#include "ui/button.h"
#include "ui/canvas.h"
#include "ui/dropdown.h"
#include "ui/image.h"
#include "ui/rich_text.h"
#include "ui/slider.h"
#include "ui/text.h"
#include "ui/touch_control.h"
#include "ui/ui_rect.h"

namespace sw {

void registerUiTypes(TypeRegistry& types) {
    Canvas::registerTo(types);
    UIRect::registerTo(types);
    UiImage::registerTo(types);
    Button::registerTo(types);
    Slider::registerTo(types);
    Dropdown::registerTo(types);
    Text::registerTo(types);
    RichText::registerTo(types);
    TouchControl::registerTo(types);
}

}  // namespace sw
