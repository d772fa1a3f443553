/*
 * Caches the body in start; MakeDynamic clears its kinematic flag, and further calls then change
 * nothing.
 */
#include "pieces/fallen_objects.h"

#include "physics/rigid_body.h"
#include "scene/scene_object.h"

namespace stepwise {

void FallenObjects::start() { myRigidBody2D.reset(object().getComponent<sw::RigidBody>()); }

void FallenObjects::MakeDynamic() {
    if (myRigidBody2D && myRigidBody2D->isKinematic()) myRigidBody2D->setKinematic(false);
}

}  // namespace stepwise
