/*
 * Registers the plain and the tagged label through one template, so both types take the same
 * scene-file keys and the same SetText operation.
 */
#include "ui/text.h"

#include "data/field_traits.h"
#include "ui/rich_text.h"

namespace sw {

namespace {
template <class C>
void addTextFields(TypeBuilder<C> b) {
    // The member pointers name Text even when C is RichText, which works because RichText inherits
    // all of these fields.
    b.field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("color", &Text::color)
        .enumField("alignment", &Text::alignment,
                   {{"left", TextAlign::left}, {"center", TextAlign::center}, {"right", TextAlign::right}})
        .enumField("verticalAlignment", &Text::verticalAlignment,
                   {{"top", TextVAlign::top}, {"middle", TextVAlign::middle}, {"bottom", TextVAlign::bottom}})
        .field("bold", &Text::bold)
        .field("italic", &Text::italic)
        .field("wrap", &Text::wrap)
        .op("SetText", &Text::SetText);
}
}  // namespace

void Text::registerTo(TypeRegistry& types) { addTextFields(registerType<Text>(types, "Text")); }
void RichText::registerTo(TypeRegistry& types) { addTextFields(registerType<RichText>(types, "RichText")); }

}  // namespace sw
