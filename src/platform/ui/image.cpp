/*
 * Ties the picture component's fields to their scene file names; it holds no drawing or layout
 * code.
 */
#include "ui/image.h"

#include "data/field_traits.h"

namespace sw {

void UiImage::registerTo(TypeRegistry& types) {
    registerType<UiImage>(types, "Image")
        .field("sprite", &UiImage::sprite)
        .field("color", &UiImage::color)
        .field("preserveAspect", &UiImage::preserveAspect)
        .field("raycastTarget", &UiImage::raycastTarget);
}

}  // namespace sw
