#pragma once
#include "scene/ref.h"
#include "scene/system.h"

namespace sw {

class Engine;
class Collider;

// Sends a press on the world to the components of the collider under the pointer, unless the
// UI took it; the release goes back to the collider that got the press, wherever it is then.
class PointerCalls : public System {
public:
    explicit PointerCalls(Engine& engine) : engine_(engine) {}
    void pointerCalls() override;

private:
    Engine& engine_;
    Ref<Collider> pressed_;
};

}  // namespace sw
