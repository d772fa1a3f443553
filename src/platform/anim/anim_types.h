#pragma once

namespace sw {
class TypeRegistry;
// The animation component types, for the runtime's one list.
void registerAnimTypes(TypeRegistry& types);
}  // namespace sw
