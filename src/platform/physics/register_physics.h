#pragma once

namespace sw {
class TypeRegistry;
// RigidBody, the colliders and HingeJoint.
void registerPhysicsTypes(TypeRegistry& types);
}  // namespace sw
