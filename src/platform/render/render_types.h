#pragma once

namespace sw {
class TypeRegistry;
// Camera, SpriteRenderer, ParticleBurst.
void registerRenderTypes(TypeRegistry& types);
}  // namespace sw
