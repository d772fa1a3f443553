/*
 * Reads and writes an Animator's controller as a name, and registers the Animator type. Reading
 * checks the JSON value, then the name, then that the file exists, and last the controller's
 * content, taken from the reader's cache if there is one. Failed checks report through the reader
 * and leave the value as it was.
 */
#include "anim/anim_types.h"

#include "anim/animator.h"
#include "data/anim_controller_cache.h"
#include "data/field_traits.h"
#include "files/asset_files.h"

namespace sw {

// A controller named in a scene is read and checked with the scene, so a broken controller
// is a load error that names the scene, the object and the field.
template <>
struct FieldTraits<AnimatorController> {
    static constexpr const char* kind = "animation controller";
    static void read(const json& j, AnimatorController& v, FieldReader& r) {
        if (j.is_null()) {
            v = {};
            return;
        }
        if (!j.is_string() || j.get<std::string>().empty())
            return r.error("expected the name of a controller in assets/anim");
        const std::string name = j.get<std::string>();
        const AssetFiles* assets = r.files();
        if (!assets) return r.error("the controller '" + name + "' cannot be checked here");
        // Has to come before the name is built into a path on the next check.
        if (const std::string problem = AssetFiles::nameProblem(name); !problem.empty())
            return r.error("no controller of assets/anim: " + problem);
        if (!assets->exists("anim/" + name + ".json")) return r.error("no controller '" + name + "' in assets/anim");
        if (AnimControllerCache* cache = r.controllers()) {
            const AnimControllerCache::Entry& entry = cache->get(name);
            // The entry keeps its errors, so each field that names a broken controller reports
            // them again.
            for (const std::string& e : entry.errors) r.error("assets/anim/" + name + ".json: " + e);
            if (entry.controller) v = {name, entry.controller};
            return;
        }
        // Without a cache each field loads a controller of its own, even when two fields name the
        // same one.
        auto controller = std::make_shared<AnimController>();
        std::vector<std::string> errors;
        if (!loadController(*assets, name, *controller, errors)) {
            for (const std::string& e : errors) r.error("assets/anim/" + name + ".json: " + e);
            return;
        }
        v = {name, std::move(controller)};
    }
    static json write(const AnimatorController& v, const FieldWriter&) {
        // Null is what read() turns back into an empty controller.
        return v.name.empty() ? json() : json(v.name);
    }
};

void registerAnimTypes(TypeRegistry& types) {
    // stateName_ is private; Animator declares this function a friend so that it can be named
    // here.
    registerType<Animator>(types, "Animator")
        .field("controller", &Animator::controller)
        .field("unscaledTime", &Animator::unscaledTime)
        .state("state", &Animator::stateName_)
        .op("SetTrigger", &Animator::setTrigger)
        .op("ResetTrigger", &Animator::resetTrigger);
}

}  // namespace sw
