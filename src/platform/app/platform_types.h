#pragma once

namespace sw {
class TypeRegistry;
// The runtime's own component types (bodies, colliders, sprites, widgets, …), in one list.
void registerPlatformTypes(TypeRegistry& types);
}  // namespace sw
