/*
 * Replaces objects that name a template by a copy of that template's tree, with the instance's own
 * fields, added children and components, and overrides laid over it. placeAll and placeRoot walk
 * the JSON in place; place handles one instance and gets its template from writtenOut, which runs
 * placeRoot on a copy of the parsed file and keeps the result by path. Templates are therefore
 * resolved from the inside out, and mark adds the outer instance to the marks the inner ones left.
 * Problems are added to errors_ and the walk goes on.
 */
#include "data/placed_templates.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "data/json_limits.h"

namespace sw {

using json = nlohmann::json;

namespace {

// An object without a usable name counts as "Object", so an override path can reach an unnamed
// child under that word.
std::string nameOf(const json& object) {
    return object.is_object() && object.contains("name") && object["name"].is_string() ? object["name"].get<std::string>()
                                                                                       : "Object";
}

// The object at a path of names below `root` ("." is the root itself); the first match wins.
json* findPath(json& root, const std::string& path) {
    if (path == "." || path.empty()) return &root;
    json* at = &root;
    std::size_t start = 0;
    // "Panel/Title" is cut at the slash into "Panel", then start = 6 gives "Title", and finding no
    // further slash ends the walk. A trailing slash leaves an empty last part, which matches a
    // child only if its name is an empty text.
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!at->is_object() || !at->contains("children") || !(*at)["children"].is_array()) return nullptr;
        json* next = nullptr;
        for (json& child : (*at)["children"])
            if (child.is_object() && nameOf(child) == part) {
                next = &child;
                break;
            }
        if (!next) return nullptr;
        at = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return at;
}

// Marks every object of a written-out template as placed by `instance`, at its path below the
// root (the root by its name); nested instances already carry their own mark, which now also
// names the outer one.
void mark(json& object, const std::string& instance, const std::string& at, bool root) {
    if (!object.is_object()) return;
    json& placed = object[kPlacedKey];
    // Inside instance 'b' of Y, the mark "instance 'a' of X" becomes "instance 'b' of Y: instance
    // 'a' of X". Its "at" is left alone and stays a path inside the inner template.
    if (placed.is_object() && placed.contains("in")) placed["in"] = instance + ": " + placed["in"].get<std::string>();
    else placed = {{"in", instance}, {"at", at}};
    if (!object.contains("children") || !object["children"].is_array()) return;
    for (json& child : object["children"]) {
        const std::string name = nameOf(child);
        // The root's name is not part of a path: its child Panel is at "Panel" and a Title below
        // that at "Panel/Title", the same form findPath takes.
        mark(child, instance, root ? name : at + "/" + name, false);
    }
}

// The key is kept as written, so a component's field is listed as "Text.text". A key set by the
// instance and again by a "." override is listed twice.
void noteOverridden(json& object, const std::string& key) {
    json& placed = object[kPlacedKey];
    if (!placed.is_object()) return;  // an object the scene adds, not one of the template's
    json& list = placed["overridden"];
    if (!list.is_array()) list = json::array();
    list.push_back(key);
}

void append(json& object, const char* key, const json& more) {
    json& list = object[key];
    if (list.is_null()) list = json::array();
    if (!list.is_array() || !more.is_array()) return;  // the builder names the wrong kind
    for (const json& m : more) list.push_back(m);
}

// How messages name an object of a file: its id, else its name.
std::string describe(const json& object, const std::string& otherwise) {
    if (object.contains("id") && object["id"].is_string()) return object["id"].get<std::string>();
    if (object.contains("name") && object["name"].is_string()) return object["name"].get<std::string>();
    return otherwise;
}

}  // namespace

// The list of errors is held by reference, so it must outlive the placer.
TemplatePlacer::TemplatePlacer(Reader read, std::string label, std::vector<std::string>& errors)
    : read_(std::move(read)), label_(std::move(label)), errors_(errors) {}

// Joins label, instances under way, place and message with ": ". placing_ is empty while the
// file's own objects are handled, so the outer part appears only for problems inside a template.
void TemplatePlacer::report(const std::string& where, const std::string& message) {
    std::string line = label_;
    for (const std::string& outer : placing_) line += ": " + outer;
    if (!where.empty()) line += ": " + where;
    errors_.push_back(line + ": " + message);
}

namespace {
// Well above what one file may build (kMaxFileObjects, checked when it is built): this only
// keeps a chain of templates that place each other many times from filling the memory first.
constexpr std::size_t kMaxPlacedObjects = 4 * kMaxFileObjects;

// Counts the value itself, even when it is not an object, and everything under "children": a root
// with two leaves gives 3.
std::size_t objectCount(const json& object) {
    std::size_t n = 1;
    if (object.is_object())
        if (auto c = object.find("children"); c != object.end() && c->is_array())
            for (const json& child : *c) n += objectCount(child);
    return n;
}
}  // namespace

void TemplatePlacer::placeAll(json& objects) { placeInList(objects, ""); }

// The result of place can be ignored here and in placeInList: a failure has already been reported
// and has left an empty object.
void TemplatePlacer::placeRoot(json& root) {
    if (root.is_object() && root.contains("template")) place(root, "");
    else placeIn(root, "");
}

void TemplatePlacer::placeInList(json& list, const std::string& within) {
    if (!list.is_array()) return;
    for (json& object : list) {
        // A placed object is not walked again. Its template was resolved in writtenOut and its
        // added children in place, and placeIn would report the marks it now carries as unknown
        // keys.
        if (object.is_object() && object.contains("template")) place(object, within);
        else placeIn(object, within);
    }
}

void TemplatePlacer::placeIn(json& object, const std::string& within) {
    if (!object.is_object()) return;
    // mark would take a key already present in the input for the mark of an inner instance, so it
    // is removed here, before the surrounding template is marked.
    if (object.contains(kPlacedKey)) {
        report(within, "object '" + describe(object, "Object") + "': field '" + std::string(kPlacedKey) + "': unknown key");
        object.erase(kPlacedKey);
    }
    if (object.contains("children")) placeInList(object["children"], within);
}

std::shared_ptr<const json> TemplatePlacer::writtenOut(const std::string& path, const std::string& where,
                                                      const std::string& context) {
    // paths_ holds the templates still being written out: if A places B and B places A, the second
    // request for A finds it in [A, B]. Placing one template twice side by side is fine, since its
    // path has been popped by then.
    if (std::find(paths_.begin(), paths_.end(), path) != paths_.end()) {
        report(where, "field 'template': the template '" + path + "' places itself");
        return nullptr;
    }
    // A template is resolved once, so problems inside it are reported under the first instance
    // that needed it. A failed read is not kept, and the next instance reports it again.
    if (auto it = done_.find(path); it != done_.end()) return it->second;
    std::string error;
    const auto parsed = read_(path, error);
    if (!parsed) {
        report(where, "field 'template': " + error);
        return nullptr;
    }
    if (!parsed->is_object()) {
        report(where, "field 'template': the template '" + path + "' is not one object");
        return nullptr;
    }
    // The parsed file is shared and const, so the placing is done on a copy.
    auto copy = std::make_shared<json>(*parsed);
    // Both stacks must be pushed before placeRoot, which comes back here for nested templates and
    // reports through placing_, and popped after it.
    paths_.push_back(path);
    placing_.push_back(context);
    placeRoot(*copy);
    placing_.pop_back();
    paths_.pop_back();
    done_[path] = copy;
    return copy;
}

// Expects an object that has a "template" key, as both callers check. When no template can be
// placed the instance becomes an empty object, so the list around it keeps its length; a refused
// override also gives false, but the copy is still put in place.
bool TemplatePlacer::place(json& instance, const std::string& within) {
    const std::string path = instance["template"].is_string() ? instance["template"].get<std::string>() : "";
    std::string described = describe(instance, path.empty() ? "Object" : path);
    const std::string where = (within.empty() ? "" : within + ": ") + "object '" + described + "'";
    if (!instance["template"].is_string() || instance["template"].get<std::string>().empty()) {
        report(where, "field 'template': expected a template path");
        instance = json::object();
        return false;
    }
    const auto written = writtenOut(path, where, "instance '" + described + "' of " + path);
    if (!written) {
        instance = json::object();
        return false;
    }
    // Objects count again at each level. With A of 3 objects placed four times under the root of
    // B, writing out B adds 12, and placing B adds 13 more, 25 in all. A second B adds just 13,
    // because its written-out form is kept.
    copied_ += objectCount(*written);
    if (copied_ > kMaxPlacedObjects) {
        // copied_ does not go down again, so later placements fail as well; the flag keeps that to
        // one line.
        if (!tooMany_)
            report(where, "field 'template': the file places more than " + std::to_string(kMaxPlacedObjects) +
                              " objects (templates inside templates included)");
        tooMany_ = true;
        instance = json::object();
        return false;
    }
    // The written-out template is shared by its other instances, so the changes below go into a
    // copy.
    json copy = *written;
    // An instance with neither id nor name is called by those of the template's root from here on,
    // or else by the path.
    if (!instance.contains("id") && !instance.contains("name"))
        described = describe(copy, path);
    const std::string phrase = "instance '" + described + "' of " + path;
    // Marking comes before the instance's fields and overrides, so "at" holds the template's own
    // names even where an object is renamed below. Children added by the scene come later and stay
    // without this mark.
    mark(copy, phrase, nameOf(copy), true);
    // When the template's root is itself an instance, this replaces the inner path by the outer
    // one.
    copy[kPlacedKey]["template"] = path;
    copy.erase("expects");  // the scene it is placed in holds those ids

    bool ok = true;
    for (auto it = instance.begin(); it != instance.end(); ++it) {
        const std::string& key = it.key();
        if (key == "template" || key == "overrides") continue;
        // These lists are added to, where other fields replace the template's value. Added
        // children may be instances themselves, so they are placed in a working copy first.
        if (key == "children" || key == "components") {
            json more = it.value();
            if (key == "children") placeInList(more, within);
            append(copy, key.c_str(), more);
            continue;
        }
        copy[key] = it.value();
        noteOverridden(copy, key);
    }
    if (instance.contains("overrides")) {
        const json& overrides = instance["overrides"];
        if (!overrides.is_object()) {
            report(where, "field 'overrides': expected an object of paths inside the template");
            ok = false;
        } else {
            for (auto o = overrides.begin(); o != overrides.end(); ++o) {
                const std::string at = phrase + ": override '" + o.key() + "'";
                // The path is looked up in the copy as changed so far, which includes the children
                // just added.
                json* target = findPath(copy, o.key());
                if (!target) {
                    report(within, at + ": the template has no object at this path");
                    ok = false;
                    continue;
                }
                if (!o.value().is_object()) {
                    report(within, at + ": expected an object of fields");
                    ok = false;
                    continue;
                }
                for (auto f = o.value().begin(); f != o.value().end(); ++f) {
                    const std::string& key = f.key();
                    if (key == "children" || key == "components") {
                        json more = f.value();
                        if (key == "children") placeInList(more, within);
                        append(*target, key.c_str(), more);
                        continue;
                    }
                    if (key == "template" || key == "overrides" || key == "id" || key == kPlacedKey) {
                        report(within, at + ": field '" + key + "': cannot be overridden");
                        ok = false;
                        continue;
                    }
                    // "Text.text" is split at the first dot into component type "Text" and field
                    // "text"; a key without a dot is a field of the object itself. With several
                    // components of one type, the first is changed.
                    const auto dot = key.find('.');
                    if (dot == std::string::npos) {
                        (*target)[key] = f.value();
                        noteOverridden(*target, key);
                        continue;
                    }
                    const std::string type = key.substr(0, dot);
                    json* component = nullptr;
                    if (target->contains("components") && (*target)["components"].is_array())
                        for (json& c : (*target)["components"])
                            if (c.is_object() && c.value("type", std::string()) == type) {
                                component = &c;
                                break;
                            }
                    if (!component) {
                        report(within, at + ": field '" + key + "': the object has no component " + type);
                        ok = false;
                        continue;
                    }
                    (*component)[key.substr(dot + 1)] = f.value();
                    noteOverridden(*target, key);
                }
            }
        }
    }
    // This has to come last, since the overrides read above are still part of the instance.
    instance = std::move(copy);
    return ok;
}

}  // namespace sw
