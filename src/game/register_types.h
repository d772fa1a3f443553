#pragma once

namespace sw {
class TypeRegistry;
}

namespace stepwise {
// Every component type of the game, in one explicit list.
void registerGameTypes(sw::TypeRegistry& types);
}  // namespace stepwise
