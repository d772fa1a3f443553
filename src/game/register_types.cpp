/*
 * Fills the type registry by calling one registration function per group of components, in a fixed
 * order. Those functions are declared here rather than in a header, so a new group needs both a
 * declaration and a call in registerGameTypes.
 */
#include "game/register_types.h"

#include "scene/reflection.h"

namespace stepwise {

void registerLevelTypes(sw::TypeRegistry& types);
void registerSettingsTypes(sw::TypeRegistry& types);
void registerMenuTypes(sw::TypeRegistry& types);
void registerPieceTypes(sw::TypeRegistry& types);
void registerEditorTypes(sw::TypeRegistry& types);
void registerCameraTypes(sw::TypeRegistry& types);
void registerOutreachTypes(sw::TypeRegistry& types);
void registerSidescrollerTypes(sw::TypeRegistry& types);

void registerGameTypes(sw::TypeRegistry& types) {
    registerLevelTypes(types);
    registerSettingsTypes(types);
    registerMenuTypes(types);
    registerPieceTypes(types);
    registerEditorTypes(types);
    registerCameraTypes(types);
    registerOutreachTypes(types);
    registerSidescrollerTypes(types);
}

}  // namespace stepwise
