#include "game/register_types.h"

#include "data/reflection.h"

namespace stepwise {

void registerLevelTypes(sw::TypeRegistry& types);
void registerSettingsTypes(sw::TypeRegistry& types);
void registerMenuTypes(sw::TypeRegistry& types);

void registerGameTypes(sw::TypeRegistry& types) {
    registerLevelTypes(types);
    registerSettingsTypes(types);
    registerMenuTypes(types);
}

}  // namespace stepwise
