/*
 * Finds spawn templates by name and makes deep copies of object trees. A lookup tries the incoming
 * scene's templates, then the current scene's, then files already loaded, and only then asks the
 * loader. Copying takes two passes: the first builds objects and components and records which copy
 * stands for which original, the second copies field values with that record at hand.
 */
#include "scene/templates.h"

#include "scene/reflection.h"

namespace sw {

// A name found in an earlier map ends the search, so a scene's template hides a file of the same
// path. A failed load is not remembered, and the next call asks the loader again.
const SceneObject* TemplateStore::get(const std::string& path) {
    if (auto it = incoming_.find(path); it != incoming_.end()) return it->second.root();
    if (auto it = sceneTemplates_.find(path); it != sceneTemplates_.end()) return it->second.root();
    if (auto it = files_.find(path); it != files_.end()) return it->second.root();
    ObjectTree tree;
    if (!loader_ || !loader_(path, tree) || !tree.root()) return nullptr;
    return files_.emplace(path, std::move(tree)).first->second.root();
}

// Asking may load the file and keep it, just as get does.
bool TemplateStore::has(const std::string& path) { return get(path) != nullptr; }

void TemplateStore::keepSceneTemplate(const std::string& name, ObjectTree tree) {
    // A repeated name replaces the earlier tree. The new one is visible to get at once, ahead of
    // the current scene's.
    incoming_[name] = std::move(tree);
}

namespace {
// Goes parent first, so the root's copy ends up first in out.objects. Placement origin, overridden
// keys, the survive-loads flag and the watch mark are not carried over; the copy starts with their
// defaults.
void cloneObjects(const SceneObject& src, SceneObject* parent, ObjectTree& out, CopyMap& map,
                  std::vector<std::pair<const Component*, Component*>>& pairs) {
    auto copy = std::make_unique<SceneObject>(src.name());
    SceneObject& dst = *copy;
    dst.setTag(src.tag());
    dst.setLayer(src.layer());
    dst.setActive(src.activeSelf());
    const Transform& t = src.transform();
    dst.transform().setLocalPosition(t.localPosition());
    dst.transform().setLocalRotation(t.localRotation());
    dst.transform().setLocalScale(t.localScale());
    // The local values are already the right ones, so keepWorld is false; true would recompute
    // them against the new parent.
    if (parent) dst.transform().setParent(&parent->transform(), false);
    map.objects[&src] = &dst;
    for (const auto& c : src.components()) {
        const TypeInfo* type = c->typeInfo();
        if (!type) continue;  // only declared types can be copied
        Component& made = dst.attach(type->create(), type);
        made.setEnabled(c->enabled());
        map.components[c.get()] = &made;
        pairs.emplace_back(c.get(), &made);
    }
    // Only the owning pointer moves; dst and the addresses in the map still refer to the same heap
    // object.
    out.objects.push_back(std::move(copy));
    for (const SceneObject* child : src.transform().children()) cloneObjects(*child, &dst, out, map, pairs);
}
}  // namespace

ObjectTree cloneTree(const SceneObject& original) {
    ObjectTree out;
    CopyMap map;
    std::vector<std::pair<const Component*, Component*>> pairs;
    cloneObjects(original, nullptr, out, map, pairs);
    // Fields last, once every copied object is known, so internal references can be remapped.
    for (auto& [src, dst] : pairs)
        for (const FieldInfo& f : src->typeInfo()->fields) f.copy(*src, *dst, map);
    return out;
}

}  // namespace sw
