#pragma once
#include <string>
#include <vector>

#include "render/draw_list.h"
#include "ui/text.h"

namespace sw {

class TypeRegistry;

// Splits text with inline <b>, <i>, <color=#rrggbb[aa]> and <size=N> tags (nested) into runs
// styled from `base`. A tag that is unknown or not closed stays in the text as written.
std::vector<TextRun> parseRichText(const std::string& text, const TextRun& base);

// A label whose text carries inline style tags.
class RichText : public Text {
public:
    static void registerTo(TypeRegistry& types);

protected:
    std::vector<TextRun> makeRuns() const override { return parseRichText(text, baseRun({})); }
};

}  // namespace sw
