#include "game/register_types.h"

#include "data/reflection.h"

namespace stepwise {

void registerGameTypes(sw::TypeRegistry& types) {
    (void)types;
}

}  // namespace stepwise
