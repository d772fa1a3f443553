/*
 * Gathers the component types of rendering, UI, audio, animation and physics into the one registry
 * it is given, module by module.
 */
#include "app/platform_types.h"

#include "anim/anim_types.h"
#include "audio/audio_types.h"
#include "physics/register_physics.h"
#include "render/render_types.h"
#include "scene/reflection.h"
#include "ui/register_ui_types.h"

namespace sw {

void registerPlatformTypes(TypeRegistry& types) {
    registerRenderTypes(types);
    registerUiTypes(types);
    registerAudioTypes(types);
    registerAnimTypes(types);
    registerPhysicsTypes(types);
}

}  // namespace sw
