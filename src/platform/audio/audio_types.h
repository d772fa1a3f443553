#pragma once

namespace sw {
class TypeRegistry;
// The audio component types, for the runtime's one list.
void registerAudioTypes(TypeRegistry& types);
}  // namespace sw
