#include "data/reflection.h"

namespace stepwise {

void registerEditorTypes(sw::TypeRegistry& types) {
    (void)types;
}

}  // namespace stepwise
