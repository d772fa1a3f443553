#include "data/reflection.h"

namespace stepwise {

void registerCameraTypes(sw::TypeRegistry& types) {
    (void)types;
}

}  // namespace stepwise
