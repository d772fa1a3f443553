#include "data/reflection.h"

namespace stepwise {

void registerSidescrollerTypes(sw::TypeRegistry& types) {
    (void)types;
}

}  // namespace stepwise
