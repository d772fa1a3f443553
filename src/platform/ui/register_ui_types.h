#pragma once

namespace sw {

class TypeRegistry;

// The UI's component types: canvas, layout rect and widgets.
void registerUiTypes(TypeRegistry& types);

}  // namespace sw
