#pragma once
#include "scene/component.h"
#include "scene/math.h"
#include "scene/ref.h"

namespace sw {
class SpriteRenderer;
}

namespace stepwise {

// Shows that a piece can be picked up: its outline glows when the pointer is over it and
// more while it is held.
class PieceHighlight : public sw::Component {
public:
    sw::Ref<sw::SpriteRenderer> outline;
    sw::Color idleColor{1, 1, 1, 0.8f};
    sw::Color hoverColor{1, 0.93f, 0.45f, 0.95f};
    sw::Color heldColor{1, 0.8f, 0.2f, 1};

    void update() override;

private:
    bool held() const;
    bool underPointer() const;
};

}  // namespace stepwise
