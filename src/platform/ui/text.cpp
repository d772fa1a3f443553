/*
 * Binds the scene-file keys of both label types and keeps the cached runs that drawing reads.
 */
#include "ui/text.h"

#include "data/field_traits.h"
#include "ui/rich_text.h"

namespace sw {

namespace {
// A template, so that Text and RichText share one list of keys while each builder keeps its own
// class.
template <class C>
void addTextFields(TypeBuilder<C> b) {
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

// The returned reference shows new contents after a later rebuild. `runsMade_` forces the first
// build even for an empty text.
const std::vector<TextRun>& Text::runs() const {
    const bool newText = !runsMade_ || text != shownText_.str();
    if (newText) shownText_ = SharedText(text);
    // A fade changes the style every frame; the text is still shared.
    const TextRun style = baseRun({});
    // Both styles carry an empty text, so only the style is compared. `shownText_` has to be
    // renewed before this, because the plain label's makeRuns() builds from it.
    if (newText || !(style == runsStyle_)) {
        runs_ = makeRuns();
        runsStyle_ = style;
        runsMade_ = true;
    }
    return runs_;
}

void Text::registerTo(TypeRegistry& types) { addTextFields(registerType<Text>(types, "Text")); }
void RichText::registerTo(TypeRegistry& types) { addTextFields(registerType<RichText>(types, "RichText")); }

}  // namespace sw
