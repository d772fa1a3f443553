#include "data/reflection.h"

namespace stepwise {

void registerServiceTypes(sw::TypeRegistry& types) {
    (void)types;
}

}  // namespace stepwise
