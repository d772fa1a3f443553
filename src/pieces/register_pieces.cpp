#include "data/reflection.h"

namespace stepwise {

void registerPieceTypes(sw::TypeRegistry& types) {
    (void)types;
}

}  // namespace stepwise
