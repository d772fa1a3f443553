#pragma once

namespace sw {

// An engine service that takes part in the frame. The engine calls the systems in the order
// they were added, at the steps of the frame named below.
class System {
public:
    virtual ~System() = default;
    virtual void readEvents() {}               // 1: platform events, input scripts
    virtual void physicsStep(double) {}        // 3: after the every-physics-step calls
    virtual void pointerCalls() {}             // 4: UI presses, then colliders under the pointer
    virtual void beforeUnload() {}             // 7: a scene load is about to destroy the scene
    virtual void afterLoad() {}                // 7: the new scene is built
    virtual void endOfFrame() {}               // 8: draw, present, persist
};

}  // namespace sw
