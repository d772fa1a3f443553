#pragma once
#include "scene/component.h"
#include "scene/math.h"

namespace sw {

class TypeRegistry;
struct Screen;

// The root of a UI tree. Its children are laid out in reference pixels and scaled to the
// screen. `expand` (the default) scales by the smaller of the two ratios, so the reference
// area always fits whole and a wider or taller screen only adds room at the sides or above;
// `matchWidthOrHeight` blends (in log space) between matching the width (0) and the height (1).
class Canvas : public Component {
public:
    enum class Match { expand, matchWidthOrHeight };
    Vec2 referenceResolution{1920, 1080};
    Match screenMatchMode = Match::expand;
    float matchWidthOrHeight = 0.5f;
    int sortOrder = 0;  // higher draws on top and is hit first
    // Off for a canvas whose buttons keys must not reach (a level's HUD, where arrows walk).
    bool keyboardNavigation = true;

    // Screen pixels per reference pixel.
    float scaleFactor(const Screen& screen) const;

    static void registerTo(TypeRegistry& types);
};

}  // namespace sw
