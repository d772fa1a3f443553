/*
 * Walks a running engine and copies what it finds into one JSON tree, written for reading and
 * comparing rather than for loading back. Each live object contributes its transform and its
 * components, and a component's fields come from its reflected TypeInfo, each written through a
 * shared PathWriter. Caller-supplied sources run last and can replace keys set earlier.
 */
#include "app/dump.h"

#include <functional>
#include <nlohmann/json.hpp>

#include "core/application.h"
#include "core/log.h"
#include "data/field_traits.h"
#include "prefs/prefs_store.h"
#include "scene/engine.h"

namespace sw {

namespace {
class PathWriter : public FieldWriter {
public:
    // Keeps a reference, so the layer table must outlive the writer.
    explicit PathWriter(const std::array<std::string, 32>& layers) : layers_(layers) {}
    // A null target becomes JSON null. The component is ignored, so references to two components
    // of one object read the same.
    json reference(const SceneObject* target, const Component*) const override {
        return target ? json(target->path()) : json();
    }
    // The index is not checked and must be 0 to 31. An unnamed layer 7 is written as "7".
    std::string layerName(int layer) const override {
        return layers_[layer].empty() ? std::to_string(layer) : layers_[layer];
    }

private:
    const std::array<std::string, 32>& layers_;
};

json vec(Vec3 v) { return json::array({tidy(v.x), tidy(v.y), tidy(v.z)}); }
}  // namespace

json dumpState(const Engine& engine, const std::array<std::string, 32>& layers, const PrefsStore* prefs,
               const Application* app, const std::vector<DumpSource>& extra) {
    auto& e = const_cast<Engine&>(engine);
    PathWriter writer(layers);
    json out;
    out["scene"] = {{"name", e.scenes().activeName()}, {"buildIndex", e.scenes().activeBuildIndex()}};
    out["frame"] = e.time().frameCount;
    out["time"] = e.time().time;
    out["timeScale"] = e.time().timeScale;

    json objects = json::array();
    for (const auto& o : e.scene().objects()) {
        if (o->destroyed()) continue;
        json jo;
        jo["path"] = o->path();
        jo["name"] = o->name();
        jo["tag"] = o->tag();
        jo["layer"] = writer.layerName(o->layer());
        jo["active"] = o->activeSelf();
        jo["activeInHierarchy"] = o->activeInHierarchy();
        jo["position"] = vec(o->transform().position());
        jo["rotation"] = tidy(o->transform().rotation());
        jo["scale"] = vec(o->transform().localScale());
        // These two keys appear just where there is something to tell, so a reader must accept
        // their absence.
        if (!o->placedFrom().empty()) jo["template"] = o->placedFrom();
        if (!o->overridden().empty()) jo["overridden"] = o->overridden();
        json comps = json::object();
        for (const auto& c : o->components()) {
            if (!c->lifeToken()->alive) continue;
            json fields = json::object();
            fields["enabled"] = c->enabled();
            // A component without type info still gets an entry, holding "enabled" alone.
            if (const TypeInfo* t = c->typeInfo())
                for (const FieldInfo& f : t->fields) {
                    json v;
                    f.write(*c, v, writer);
                    fields[f.name] = v;
                }
            std::string key = c->typeName();
            // JSON keys are unique, so repeated components are numbered from 2: three of type Door
            // become Door, Door#2 and Door#3.
            for (int n = 2; comps.contains(key); ++n) key = c->typeName() + "#" + std::to_string(n);
            comps[key] = fields;
        }
        jo["components"] = comps;
        objects.push_back(jo);
    }
    out["objects"] = objects;

    json log = json::array();
    for (const LogEntry& l : e.log().entries())
        log.push_back({{"frame", l.frame}, {"level", toString(l.level)}, {"text", l.text}});
    out["log"] = log;
    // The log keeps only its last lines: say how many earlier ones are missing.
    out["logDropped"] = e.log().dropped();

    // Defaults that keep both keys present; a source in extra with the same key replaces the empty
    // list.
    out["sounds"] = json::array();
    out["shared"] = json::array();
    json p = json::object();
    // Without a store, "prefs" is still written, as an empty object.
    if (prefs)
        for (const auto& [key, entry] : prefs->entries()) {
            switch (entry.type) {
                case PrefsStore::Entry::Type::Int: p[key] = {{"type", "int"}, {"value", entry.i}}; break;
                case PrefsStore::Entry::Type::Float: p[key] = {{"type", "float"}, {"value", tidy(entry.f)}}; break;
                case PrefsStore::Entry::Type::String: p[key] = {{"type", "string"}, {"value", entry.s}}; break;
            }
        }
    out["prefs"] = p;
    out["opened"] = app ? json(app->opened()) : json::array();
    for (const DumpSource& s : extra) out[s.key] = s.write();
    return out;
}

}  // namespace sw
