/*
 * Turns the JSON of scene and template files into detached SceneObject trees, or into a list of
 * located error messages. Text becomes JSON, TemplatePlacer writes placed templates out in a copy,
 * and a Builder then makes the objects in two phases: build() creates them and reads their fields,
 * link() resolves parents and references by id. Depth is checked next, and orderTree hands the
 * objects over, parents first. Problems collect in the caller's error vector without stopping at
 * the first bad field; success means the vector has not grown, and only then are object trees
 * handed out.
 */
#include "data/scene_file.h"

#include <algorithm>
#include <map>
#include <set>

#include "data/field_traits.h"
#include "data/placed_templates.h"
#include "scene/reflection.h"

namespace sw {

namespace fs = std::filesystem;

// Members initialise in the order the class declares them. files_ is built from the member
// assetsDir_, not the moved-from parameter, so assetsDir_ must stay declared before files_, and
// files_ before the two caches built on it.
SceneFileLoader::SceneFileLoader(const TypeRegistry& types, fs::path assetsDir, std::array<std::string, 32> layers)
    : types_(types), assetsDir_(std::move(assetsDir)), files_(assetsDir_), layers_(std::move(layers)) {}

// Paths are taken relative to the parent of the assets folder, so with assets in game/assets the
// file game/assets/scenes/A.json is named assets/scenes/A.json. A file outside that parent would
// start with "..", and it keeps its full path, as does one whose relative path cannot be worked
// out.
std::string SceneFileLoader::labelOf(const fs::path& file) const {
    std::error_code ec;
    const fs::path rel = fs::relative(file, assetsDir_.parent_path(), ec);
    return ec || rel.empty() || rel.string().rfind("..", 0) == 0 ? file.string() : rel.string();
}

// Layers without a name hold an empty string and are skipped, so "" gives -1 instead of matching
// the first unnamed slot. If two layers share a name, the lower index wins.
int SceneFileLoader::layerByName(const std::string& name) const {
    for (int i = 0; i < 32; ++i)
        if (!layers_[i].empty() && layers_[i] == name) return i;
    return -1;
}

namespace {

// Any other key on an object is reported as unknown, so a key newly read in build() must be added
// here too. "expects" is absent on purpose: buildTemplate removes it before building.
const std::set<std::string> kObjectKeys = {"id", "name", "tag", "layer", "active", "position", "rotation",
                                           "scale", "parent", "components", "children", "surviveLoads",
                                           kPlacedKey};

// How a message names an asset of a data file: shortened, so a name of thousands of
// characters still gives one readable line.
std::string shown(const std::string& name) { return name.size() <= 80 ? name : name.substr(0, 77) + "..."; }

// Builds detached objects from JSON and reports every problem with its place in the file.
class Builder : public FieldReader {
public:
    Builder(const SceneFileLoader& loader, const TypeRegistry& types, std::string label, std::vector<std::string>& errors)
        : loader_(loader), types_(types), label_(std::move(label)), errors_(errors) {}

    void error(const std::string& message) override { errors_.push_back(where() + ": " + message); }
    // The file, the object (with the instance that placed it) and the field now being read.
    std::string where() const {
        std::string w = label_;
        if (!placed_.empty()) {
            w += ": " + placed_ + (overridden_.count(field_) ? ": override '" : ": object '") + object_ + "'";
        } else if (!object_.empty()) {
            w += ": object '" + object_ + "'";
        }
        if (!field_.empty()) w += ": field '" + field_ + "'";
        return w;
    }
    void fileError(const std::string& message) { errors_.push_back(label_ + ": " + message); }

    // Only records the reference, since the target may stand later in the file; link() calls bind
    // once all objects exist. "#door/Lever" splits into id "door" and type "Lever", and "#door"
    // leaves the type empty. where() is stored now because the reading position will have moved on
    // by then.
    void reference(const std::string& text,
                   std::function<std::string(SceneObject*, const std::string&)> bind) override {
        if (text.empty() || text[0] != '#') return error("a reference is written \"#id\", not \"" + text + "\"");
        const std::string body = text.substr(1);
        const auto slash = body.find('/');
        if (expected_.count(body.substr(0, slash))) return;  // the scene that places this template holds it
        refs_.push_back({where(), body.substr(0, slash), slash == std::string::npos ? std::string() : body.substr(slash + 1),
                         std::move(bind)});
    }
    int layerByName(const std::string& name) const override { return loader_.layerByName(name); }
    const AssetFiles* files() const override { return &loader_.files(); }
    AnimControllerCache* controllers() const override { return &loader_.controllers(); }
    // Returns an empty text when the asset is fine, otherwise the problem; the caller does the
    // reporting. A template name starting with '#' means one kept in the same file, so it is
    // queued for link() and accepted for now.
    std::string checkAsset(const std::string& kind, const std::string& name) const override {
        const AssetFiles& files = loader_.files();
        if (kind == "template" && !name.empty() && name[0] == '#') {
            templateRefs_.push_back({where(), name.substr(1)});
            return "";
        }
        const char* folder = kind == "sound" ? "sound" : kind == "art" ? "art" : kind == "template" ? "templates" : nullptr;
        if (!folder) return "unknown asset kind " + kind;
        // The name is checked before it becomes part of a path, so a malformed one is not looked
        // up at all.
        if (const std::string problem = AssetFiles::nameProblem(name); !problem.empty())
            return "'" + shown(name) + "' is no file of assets/" + folder + ": " + problem;
        if (kind == "sound") {
            // Sounds are named without extension: "jump" matches sound/jump.wav or sound/jump.ogg.
            // Pictures are named with theirs, and templates get ".json" added.
            for (const char* ext : {".wav", ".ogg"})
                if (files.exists("sound/" + name + ext)) return "";
            return "no sound '" + name + "' in assets/sound";
        }
        if (kind == "art") return files.exists("art/" + name) ? "" : "no picture '" + name + "' in assets/art";
        return files.exists("templates/" + name + ".json") ? "" : "no template '" + name + "' in assets/templates";
    }

    // Builds one object and its children; appends them in creation order.
    SceneObject* build(const json& j, SceneObject* parent, std::vector<std::unique_ptr<SceneObject>>& out,
                       bool topLevel) {
        // build() calls itself for children, which overwrite this state. It is put back at the end
        // so that later messages name the right object. The explicit clear() is needed because a
        // moved-from set has no guaranteed content.
        const std::string saved = object_, savedPlaced = placed_;
        const std::set<std::string> savedOverridden = std::move(overridden_);
        overridden_.clear();
        object_ = describe(j, out.size());
        field_.clear();
        if (!j.is_object()) {
            error("expected an object { … }");
            object_ = saved;
            placed_ = savedPlaced;
            overridden_ = savedOverridden;
            return nullptr;
        }
        // Every object costs each frame; a file past the limit is refused before it is built.
        if (++count_ > kMaxFileObjects) {
            // Reported only on the first object past the limit; the ones after it are refused
            // silently, so a huge file gives one message and not thousands.
            if (count_ == kMaxFileObjects + 1)
                fileError("more than " + std::to_string(kMaxFileObjects) + " objects (children and templates included)");
            object_ = saved;
            return nullptr;
        }
        auto obj = std::make_unique<SceneObject>("Object");
        // The raw pointer stays valid when the vector grows or the unique_ptr is moved, because
        // the object itself stays put. ids_, refs_ and parents_ rely on this. Adding the object
        // before its children are read puts parents ahead of their nested children.
        SceneObject* self = obj.get();
        out.push_back(std::move(obj));
        if (parent) self->transform().setParent(&parent->transform(), false);

        // Must come before the keys are read, so that their errors already name the instance and
        // tell overrides apart. Without allowPlacements() the key is reported as unknown in the
        // loop below.
        if (auto it = j.find(kPlacedKey); it != j.end() && placing_) readPlacement(*it, *self);
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (!kObjectKeys.count(it.key()) || (it.key() == kPlacedKey && !placing_)) {
                field_ = it.key();
                error("unknown key");
            }
        }
        field_.clear();
        if (j.contains("id")) {
            field_ = "id";
            if (!j["id"].is_string() || j["id"].get<std::string>().empty()) error("expected a text");
            else if (!ids_.emplace(j["id"].get<std::string>(), self).second) error("the id is used twice");
        }
        readKey(j, "name", [&](const json& v) {
            std::string s;
            FieldTraits<std::string>::read(v, s, *this);
            self->setName(s);
        });
        readKey(j, "tag", [&](const json& v) {
            std::string s = "Untagged";
            FieldTraits<std::string>::read(v, s, *this);
            // The check is limited to texts, so a value of the wrong type is not also called an
            // unknown tag. With an empty tag list any tag passes.
            if (v.is_string() && !loader_.tags().empty() && !loader_.tags().count(s))
                return error("unknown tag '" + shown(s) + "' (tags are named in assets/project.json)");
            self->setTag(s);
        });
        // Accepts an index from 0 to 31 or a layer's name; on anything else the object keeps the
        // layer it was created with.
        readKey(j, "layer", [&](const json& v) {
            if (const auto n = wholeNumber(v, 0, 31)) return self->setLayer(static_cast<int>(*n));
            if (v.is_string() && loader_.layerByName(v.get<std::string>()) >= 0)
                return self->setLayer(loader_.layerByName(v.get<std::string>()));
            error(v.is_string() ? "unknown layer '" + v.get<std::string>() + "' (layers are named in assets/project.json)"
                                : "expected a layer name or a number from 0 to 31");
        });
        readKey(j, "active", [&](const json& v) {
            bool b = true;
            FieldTraits<bool>::read(v, b, *this);
            self->setActive(b);
        });
        readKey(j, "surviveLoads", [&](const json& v) {
            bool b = false;
            FieldTraits<bool>::read(v, b, *this);
            self->setSurviveLoads(b);
        });
        readKey(j, "position", [&](const json& v) {
            Vec3 p{};
            FieldTraits<Vec3>::read(v, p, *this);
            self->transform().setLocalPosition(p);
        });
        readKey(j, "rotation", [&](const json& v) {
            float r = 0;
            FieldTraits<float>::read(v, r, *this);
            self->transform().setLocalRotation(r);
        });
        readKey(j, "scale", [&](const json& v) {
            Vec3 s{1, 1, 1};
            // Two numbers are enough for a flat scale: [2, 3] becomes {2, 3, 1}, leaving z
            // unscaled.
            if (v.is_array() && v.size() == 2) {
                Vec2 s2{};
                FieldTraits<Vec2>::read(v, s2, *this);
                s = {s2.x, s2.y, 1};
            } else {
                FieldTraits<Vec3>::read(v, s, *this);
            }
            self->transform().setLocalScale(s);
        });
        readKey(j, "parent", [&](const json& v) {
            if (!topLevel) return error("a child inside \"children\" cannot name another parent");
            // The length test turns away a bare "#", which would give an empty id.
            if (!v.is_string() || v.get<std::string>().size() < 2 || v.get<std::string>()[0] != '#')
                return error("expected a reference \"#id\"");
            // The link waits for link(), as the parent may be defined further down the file.
            parents_.push_back({self, v.get<std::string>().substr(1), where()});
        });
        if (j.contains("components")) buildComponents(j["components"], *self);
        if (j.contains("children")) {
            field_ = "children";
            if (!j["children"].is_array()) {
                error("expected a list of objects");
            } else {
                // Children go into the same list as their parent and are not top level, so they
                // cannot name another parent.
                for (const json& child : j["children"]) build(child, self, out, false);
            }
        }
        object_ = saved;
        placed_ = savedPlaced;
        overridden_ = savedOverridden;
        field_.clear();
        return self;
    }

    // Second phase: parents and references, once every object exists.
    void link() {
        for (auto& p : parents_) {
            auto it = ids_.find(p.id);
            if (it == ids_.end()) {
                errors_.push_back(p.where + ": no object with id '" + p.id + "'");
                continue;
            }
            // Walks up from the wanted parent, itself included, so an object naming itself is
            // caught too. If a names b and b names a, the first link is made; for the second the
            // walk from a reaches b, which is the child, and the link is refused. As no loop is
            // ever created, the walk ends.
            for (const Transform* t = &it->second->transform(); t; t = t->parent())
                if (&t->object() == p.child) {
                    errors_.push_back(p.where + ": the parent chain loops back to this object");
                    goto next;
                }
            p.child->transform().setParent(&it->second->transform(), false);
        next:;
        }
        for (auto& r : refs_) {
            auto it = ids_.find(r.id);
            if (it == ids_.end()) {
                errors_.push_back(r.where + ": no object with id '" + r.id + "'");
                continue;
            }
            // bind gets the target and the type after the slash, and returns an empty text on
            // success or the problem otherwise. It runs after all components are attached, so the
            // order of objects in the file does not matter.
            if (std::string problem = r.bind(it->second, r.type); !problem.empty())
                errors_.push_back(r.where + ": " + problem);
        }
        // Only ids noted with noteTemplateId count. buildTemplate notes none, so a '#' template
        // name inside a template file ends up as an error here.
        for (auto& t : templateRefs_)
            if (!templateIds_.count(t.id)) errors_.push_back(t.where + ": no template with id '" + t.id + "' in this file");
        object_.clear();
        placed_.clear();
        field_.clear();
    }

    // Parent links can chain objects without limit, and every walk of the tree recurses.
    void checkDepth(const std::vector<std::unique_ptr<SceneObject>>& built) {
        for (const auto& obj : built) {
            int depth = 0;
            for (const Transform* t = obj->transform().parent(); t && depth < kMaxObjectDepth; t = t->parent()) ++depth;
            if (depth < kMaxObjectDepth) continue;
            object_ = obj->name();
            placed_.clear();
            field_ = "parent";
            error("objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels");
            object_.clear();
            field_.clear();
            return;
        }
    }

    // The file's templates have been written out: objects may carry where they came from.
    void allowPlacements() { placing_ = true; }
    // Ids a template file refers to that the scene placing it holds.
    void expect(std::set<std::string> ids) { expected_ = std::move(ids); }

    void noteTemplateId(const json& j) {
        if (j.is_object() && j.contains("id") && j["id"].is_string()) templateIds_.insert(j["id"].get<std::string>());
    }

private:
    // A reference waiting for link(): the place for its message, the target's id, the type after
    // the slash (empty if none) and the function that stores the target.
    struct PendingRef {
        std::string where, id, type;
        std::function<std::string(SceneObject*, const std::string&)> bind;
    };
    struct ParentLink {
        SceneObject* child;
        std::string id, where;
    };
    struct TemplateRef {
        std::string where, id;
    };

    // Takes over where the placer says the object came from: the instance and the name inside it
    // for messages, the template and overridden keys for the object itself. Without "at" the
    // object keeps the name describe() gave it.
    void readPlacement(const json& p, SceneObject& self) {
        if (!p.is_object()) return;
        placed_ = p.value("in", std::string());
        object_ = p.value("at", object_);
        if (p.contains("template") && p["template"].is_string()) self.setPlacedFrom(p["template"].get<std::string>());
        if (p.contains("overridden") && p["overridden"].is_array()) {
            std::vector<std::string> keys;
            for (const json& k : p["overridden"])
                if (k.is_string()) keys.push_back(k.get<std::string>());
            // The set copies the keys here, before the next line moves the vector away.
            overridden_.insert(keys.begin(), keys.end());
            self.setOverridden(std::move(keys));
        }
    }

    // Picks the name messages use: the id, else the name, else the position in the list being
    // filled. With two objects already built, a nameless third is "#3".
    static std::string describe(const json& j, std::size_t index) {
        if (j.is_object()) {
            if (j.contains("id") && j["id"].is_string()) return j["id"].get<std::string>();
            if (j.contains("name") && j["name"].is_string()) return j["name"].get<std::string>();
        }
        return "#" + std::to_string(index + 1);
    }

    template <class F>
    void readKey(const json& j, const char* key, F&& f) {
        auto it = j.find(key);
        if (it == j.end()) return;
        field_ = key;
        f(*it);
        field_.clear();
    }

    // An entry with no usable type is reported and skipped, and the other components are still
    // read.
    void buildComponents(const json& list, SceneObject& obj) {
        field_ = "components";
        if (!list.is_array()) return error("expected a list of components");
        for (const json& c : list) {
            field_ = "components";
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                error("each component needs a \"type\"");
                continue;
            }
            const std::string typeName = c["type"].get<std::string>();
            const TypeInfo* type = types_.find(typeName);
            if (!type) {
                error("unknown component type '" + typeName + "'");
                continue;
            }
            // The component is attached before its fields are read, so a bad field leaves it in
            // place with that field's problem reported. Fields missing from the JSON keep what
            // create() gave them.
            Component& comp = obj.attach(type->create(), type);
            for (auto it = c.begin(); it != c.end(); ++it) {
                if (it.key() == "type") continue;
                field_.assign(typeName).append(".").append(it.key());  // keeps its buffer: one per field read
                // Handled here for all component types, so a field named "enabled" in a type's own
                // list would not be reached.
                if (it.key() == "enabled") {
                    bool e = true;
                    FieldTraits<bool>::read(*it, e, *this);
                    comp.setEnabled(e);
                    continue;
                }
                const FieldInfo* f = type->field(it.key());
                if (!f) {
                    error("component " + typeName + " has no field '" + it.key() + "'");
                    continue;
                }
                // The field's reader gets this Builder, so its errors, references and asset checks
                // come back with field_ as their place.
                f->read(comp, *it, *this);
            }
        }
        field_.clear();
    }

    const SceneFileLoader& loader_;
    const TypeRegistry& types_;
    std::string label_;
    std::vector<std::string>& errors_;
    std::string object_, field_;
    std::string placed_;                  // the instance the object being read came from, if any
    std::set<std::string> overridden_;    // and the keys the instance set on it
    bool placing_ = false;
    std::set<std::string> expected_;
    // Points at objects owned by the lists being built, so link() must run while those lists still
    // hold them.
    std::map<std::string, SceneObject*> ids_;
    std::vector<PendingRef> refs_;
    std::vector<ParentLink> parents_;
    // Mutable because checkAsset is const yet has to queue '#' template names for link().
    mutable std::vector<TemplateRef> templateRefs_;
    std::set<std::string> templateIds_;
    std::size_t count_ = 0;
};

// Parents before children, roots in file order: the creation order of the scene.
void orderTree(std::vector<std::unique_ptr<SceneObject>>& built, ObjectTree& tree) {
    std::map<SceneObject*, std::size_t> index;
    for (std::size_t i = 0; i < built.size(); ++i) index[built[i].get()] = i;
    std::vector<bool> taken(built.size(), false);
    std::function<void(SceneObject*)> take = [&](SceneObject* o) {
        const std::size_t i = index.at(o);
        if (taken[i]) return;
        taken[i] = true;
        tree.objects.push_back(std::move(built[i]));
        for (SceneObject* child : o->transform().children()) take(child);
    };
    // Roots are gathered before the first take(), because that empties entries of built, which
    // this loop reads through.
    std::vector<SceneObject*> roots;
    for (auto& b : built)
        if (!b->transform().parent()) roots.push_back(b.get());
    for (SceneObject* r : roots) take(r);
}

// Whether a list of objects places a template anywhere: only then is it copied to be written out.
bool placesTemplates(const json& list) {
    if (!list.is_array()) return false;
    for (const json& o : list) {
        if (!o.is_object()) continue;
        if (o.contains("template") || o.contains(kPlacedKey)) return true;
        if (auto c = o.find("children"); c != o.end() && placesTemplates(*c)) return true;
    }
    return false;
}

// The returned function keeps references to both arguments, so they must outlive it; the callers
// here pass members of the loader to a placer that lives for one call. "Effects/Jump" is read from
// templates/Effects/Jump.json. On failure it returns null and sets error, with separate messages
// for a bad name, a missing file, an unreadable file and bad JSON.
TemplatePlacer::Reader templateReader(const AssetFiles& files, ParsedFiles& parsed) {
    return [&files, &parsed](const std::string& path, std::string& error) -> std::shared_ptr<const json> {
        if (const std::string problem = AssetFiles::nameProblem(path); !problem.empty()) {
            error = "'" + shown(path) + "' is no file of assets/templates: " + problem;
            return nullptr;
        }
        const std::string name = "templates/" + path + ".json";
        std::string text, why;
        if (!files.exists(name)) {
            error = "no template '" + shown(path) + "' in assets/templates";
            return nullptr;
        }
        if (!files.read(name, text, why)) {
            error = "assets/" + name + " cannot be read (" + why + ")";
            return nullptr;
        }
        ParsedFiles::Parsed p = parsed.get(name, text);
        if (!p.json) error = "assets/" + name + ": " + p.error;
        return p.json;
    };
}

bool parseJson(const std::string& text, const std::string& label, json& out, std::vector<std::string>& errors) {
    std::string error;
    if (parseJsonText(text, out, error)) return true;
    errors.push_back(label + ": " + error);
    return false;
}

}  // namespace

// Parses afresh without the cache, unlike loadScene. A text that is no valid JSON stops here with
// one message.
bool SceneFileLoader::parseScene(const std::string& text, const std::string& label, LoadedScene& out,
                                 std::vector<std::string>& errors) const {
    json j;
    return parseJson(text, label, j, errors) && buildScene(j, label, out, errors);
}

bool SceneFileLoader::buildScene(const json& j, const std::string& label, LoadedScene& out,
                                 std::vector<std::string>& errors) const {
    // The caller's vector may already hold problems of other files, so success is judged by growth
    // from this size and not by emptiness.
    const std::size_t before = errors.size();
    Builder b(*this, types_, label, errors);
    if (!j.is_object()) {
        b.fileError("a scene file holds one object with \"name\" and \"objects\"");
        return false;
    }
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "name" && it.key() != "objects" && it.key() != "templates")
            b.fileError("unknown key '" + it.key() + "'");
    if (!j.contains("name") || !j["name"].is_string()) b.fileError("the scene needs a \"name\" text");
    else out.name = j["name"].get<std::string>();
    if (!j.contains("objects") || !j["objects"].is_array()) {
        b.fileError("the scene needs an \"objects\" list");
        return false;
    }
    json templates = j.value("templates", json::array());
    if (!templates.is_array()) b.fileError("\"templates\" must be a list of objects");
    for (const json& t : templates) b.noteTemplateId(t);

    // A file that places templates is built from a copy with them written out.
    json placedObjects;
    const json* objects = &j["objects"];
    if (placesTemplates(*objects) || placesTemplates(templates)) {
        TemplatePlacer placer(templateReader(files_, parsed_), label, errors);
        // The placer changes the list in place, while j may be shared with the parse cache, so it
        // works on a copy. Errors in placing end the load before any object is built.
        placedObjects = *objects;
        placer.placeAll(placedObjects);
        placer.placeAll(templates);
        objects = &placedObjects;
        b.allowPlacements();
        if (errors.size() != before) return false;
    }

    std::vector<std::unique_ptr<SceneObject>> built;
    // Refused objects return null, which can be ignored because their errors fail the load below.
    // The one Builder also makes the object limit cover scene objects and templates together.
    for (const json& o : *objects) b.build(o, nullptr, built, true);
    std::vector<std::pair<std::string, std::vector<std::unique_ptr<SceneObject>>>> kept;
    if (templates.is_array())
        for (const json& t : templates) {
            // Each template gets a list of its own, so it becomes a separate tree and does not
            // enter the scene's objects.
            std::vector<std::unique_ptr<SceneObject>> tb;
            if (SceneObject* root = b.build(t, nullptr, tb, false)) {
                (void)root;
                kept.emplace_back(t.value("id", std::string()), std::move(tb));
            }
        }
    b.link();
    b.checkDepth(built);
    if (errors.size() != before) return false;
    orderTree(built, out.objects);
    for (auto& [id, tb] : kept) {
        ObjectTree tree;
        orderTree(tb, tree);
        // Stored under the same form a field uses to name it: the template with id "jump" is found
        // as "#jump".
        out.templates.emplace_back("#" + id, std::move(tree));
    }
    return true;
}

bool SceneFileLoader::parseTemplate(const std::string& text, const std::string& label, ObjectTree& out,
                                    std::vector<std::string>& errors) const {
    json j;
    return parseJson(text, label, j, errors) && buildTemplate(j, label, out, errors);
}

bool SceneFileLoader::buildTemplate(const json& j, const std::string& label, ObjectTree& out,
                                    std::vector<std::string>& errors) const {
    const std::size_t before = errors.size();
    Builder b(*this, types_, label, errors);
    // A template may place others, and name ids of the scene it is placed in ("expects").
    json root = j;
    if (root.is_object() && (root.contains("template") || placesTemplates(root.value("children", json())))) {
        TemplatePlacer placer(templateReader(files_, parsed_), label, errors);
        placer.placeRoot(root);
        b.allowPlacements();
        if (errors.size() != before) return false;
    }
    if (root.is_object() && root.contains("expects")) {
        std::set<std::string> ids;
        const json& e = root["expects"];
        if (e.is_array())
            for (const json& id : e)
                if (id.is_string() && !id.get<std::string>().empty()) ids.insert(id.get<std::string>());
        // The set drops duplicates, and non-texts and empty texts were not inserted, so comparing
        // sizes catches all three: ["door", "door"] gives 1 id for 2 entries.
        if (!e.is_array() || ids.size() != e.size())
            errors.push_back(label + ": field 'expects': expected a list of the ids it needs from the scene it is placed in");
        b.expect(std::move(ids));
        // Erased only after e, which refers into root, is no longer used. Left in, build() would
        // report it as an unknown key.
        root.erase("expects");
    }
    std::vector<std::unique_ptr<SceneObject>> built;
    // Passing false for topLevel means a template's root cannot name a parent.
    b.build(root, nullptr, built, false);
    b.link();
    b.checkDepth(built);
    if (errors.size() != before || built.empty()) return false;
    orderTree(built, out);
    return true;
}

namespace {
// The file as it is now, parsed (kept from before if its text has not changed); null with the
// one line that says why not.
std::shared_ptr<const json> readParsed(const AssetFiles& files, ParsedFiles& parsed, const std::string& name,
                                       std::vector<std::string>& errors) {
    std::string text, error;
    if (!files.read(name, text, error)) {
        errors.push_back("assets/" + shown(name) + ": cannot be read (" + error + ")");
        return nullptr;
    }
    ParsedFiles::Parsed p = parsed.get(name, text);
    if (!p.json) errors.push_back("assets/" + name + ": " + p.error);
    return p.json;
}
}  // namespace

bool SceneFileLoader::loadScene(const std::string& name, LoadedScene& out, std::vector<std::string>& errors) const {
    // The shared pointer keeps the parsed JSON alive while the scene is built from it. It is
    // const, so the cached copy stays as read.
    const auto j = readParsed(files_, parsed_, name, errors);
    return j && buildScene(*j, "assets/" + name, out, errors);
}

bool SceneFileLoader::loadTemplate(const std::string& name, ObjectTree& out, std::vector<std::string>& errors) const {
    const auto j = readParsed(files_, parsed_, name, errors);
    return j && buildTemplate(*j, "assets/" + name, out, errors);
}

}  // namespace sw
