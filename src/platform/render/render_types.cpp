/*
 * Registers the render components and their fields with the type registry, tying each field's name
 * to a pointer to its member, so that the registry reaches the members through this table.
 */
#include "render/render_types.h"

#include "data/field_traits.h"
#include "render/camera.h"
#include "render/particle_burst.h"
#include "render/sprite_renderer.h"

namespace sw {

void registerRenderTypes(TypeRegistry& types) {
    registerType<Camera>(types, "Camera")
        .field("orthographicSize", &Camera::orthographicSize)
        .field("backgroundColor", &Camera::backgroundColor);
    // A member left out of the chain is unknown to the registry. The values of fit are named one
    // by one, so a new Fit value needs its own pair in the list.
    registerType<SpriteRenderer>(types, "SpriteRenderer")
        .field("sprite", &SpriteRenderer::sprite)
        .field("color", &SpriteRenderer::color)
        .field("order", &SpriteRenderer::order)
        .field("size", &SpriteRenderer::size)
        .field("flipX", &SpriteRenderer::flipX)
        .field("flipY", &SpriteRenderer::flipY)
        .enumField("fit", &SpriteRenderer::fit,
                   {{"none", SpriteRenderer::Fit::none}, {"cover", SpriteRenderer::Fit::cover},
                    {"width", SpriteRenderer::Fit::width}});
    // range follows count in the chain and gives the bounds for that field, 0 to 1000; the fields
    // after it have none.
    registerType<ParticleBurst>(types, "ParticleBurst")
        .field("count", &ParticleBurst::count)
        .range(0, 1000)
        .field("speed", &ParticleBurst::speed)
        .field("life", &ParticleBurst::life)
        .field("spread", &ParticleBurst::spread)
        .field("size", &ParticleBurst::size)
        .field("gravity", &ParticleBurst::gravity)
        .field("color", &ParticleBurst::color)
        .field("endColor", &ParticleBurst::endColor)
        .field("sprite", &ParticleBurst::sprite)
        .field("order", &ParticleBurst::order)
        .field("overUi", &ParticleBurst::overUi);
}

}  // namespace sw
