#pragma once
#include "scene/component.h"
#include "scene/ref.h"

namespace sw {
class RigidBody;
}

namespace stepwise {

// Holds a body still (kinematic, as the scene sets it) until MakeDynamic lets gravity take it.
class FallenObjects : public sw::Component {
public:
    sw::Ref<sw::RigidBody> myRigidBody2D;

    void start() override;
    void MakeDynamic();
};

}  // namespace stepwise
