#include "app/platform_types.h"

#include "data/reflection.h"

namespace sw {

void registerPlatformTypes(TypeRegistry& types) {
    (void)types;
}

}  // namespace sw
