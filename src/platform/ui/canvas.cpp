/*
 * Computes the canvas's scale from the screen size and names its settings for scene files.
 */
#include "ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "data/field_traits.h"
#include "render/draw_list.h"

namespace sw {

float Canvas::scaleFactor(const Screen& screen) const {
    // Sizes of zero or less have no usable ratio or logarithm. The fallback of 1 also matters to
    // canvasPlacement, which divides by the result.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.width <= 0 || screen.height <= 0) return 1;
    // With a 1920x1080 reference on a 3840x1080 screen, byWidth is 1 and byHeight 0: expand gives
    // 2^0 = 1, a blend of 0.5 gives 2^0.5, about 1.41.
    const float byWidth = std::log2(static_cast<float>(screen.width) / referenceResolution.x);
    const float byHeight = std::log2(static_cast<float>(screen.height) / referenceResolution.y);
    if (screenMatchMode == Match::expand) return std::exp2(std::min(byWidth, byHeight));
    const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // A log blend keeps a half-way match fair when one side doubles and the other halves.
    return std::exp2(byWidth + (byHeight - byWidth) * m);
}

void Canvas::registerTo(TypeRegistry& types) {
    registerType<Canvas>(types, "Canvas")
        .field("referenceResolution", &Canvas::referenceResolution)
        .enumField("screenMatchMode", &Canvas::screenMatchMode,
                   {{"expand", Match::expand}, {"matchWidthOrHeight", Match::matchWidthOrHeight}})
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .field("sortOrder", &Canvas::sortOrder)
        .field("keyboardNavigation", &Canvas::keyboardNavigation);
}

}  // namespace sw
