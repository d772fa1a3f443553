/*
 * Fills a Project from project.json and build.json, checking the values by hand as it goes. load
 * reads the two texts through AssetFiles and passes them to parseProject and parseBuildList, which
 * share the JSON reading and the small checking helpers above them. A wrong value adds a line to
 * the caller's list and is mostly skipped, so one run shows many problems and the remaining
 * settings still take effect. Success means that a call added no lines.
 */
#include "data/project.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "data/json_limits.h"
#include "files/asset_files.h"

namespace sw {

using nlohmann::json;
namespace fs = std::filesystem;

// What holds when the files say nothing: one named layer, all bits set so that layers collide with
// one another, and one quality level, so that index 0 exists.
Project::Project() {
    layers[0] = "Default";
    collides.fill(0xffffffffu);
    quality.push_back({"Default", 1, 1, true});
}

// Gives the lowest index with this name, or -1, which callers must check before using it as an
// index or a shift.
int Project::layer(const std::string& name) const {
    for (int i = 0; i < 32; ++i)
        if (layers[i] == name) return i;
    return -1;
}

std::string Project::setting(const std::string& key, const std::string& fallback) const {
    auto it = settings.find(key);
    return it == settings.end() ? fallback : it->second;
}

namespace {
// The caller's text is passed straight to the read, so it should be used only after true.
bool readText(const AssetFiles& assets, const std::string& name, std::string& text, std::vector<std::string>& errors) {
    std::string error;
    if (assets.read(name, text, error)) return true;
    errors.push_back((assets.root() / name).string() + ": cannot be read (" + error + ")");
    return false;
}

bool readJson(const std::string& text, const std::string& label, json& out, std::vector<std::string>& errors) {
    std::string error;
    if (parseJsonText(text, out, error)) return true;
    errors.push_back(label + ": " + error);
    return false;
}

// A quality level's share, a number within its bounds.
void readShare(const json& level, const char* key, float min, float max, float& out, const std::string& where,
               std::vector<std::string>& errors) {
    // A share that is absent or refused leaves the level's default in place; only a wrong one is
    // reported.
    auto it = level.find(key);
    if (it == level.end()) return;
    // boundedNumber gives nothing for a value that is not a number, so the comparisons after it
    // run on a finite one.
    const auto v = boundedNumber(*it);
    if (!v || *v < min || *v > max) {
        errors.push_back(where + ": \"" + key + "\": expected a number " + rangeText(min, max));
        return;
    }
    out = static_cast<float>(*v);
}

std::vector<std::string> stringList(const json& j, const std::string& where, std::vector<std::string>& errors) {
    std::vector<std::string> out;
    // A single text stands for a list of one: "Space" reads the same as ["Space"].
    if (j.is_string()) return {j.get<std::string>()};
    if (!j.is_array()) {
        errors.push_back(where + ": expected a list of names");
        return out;
    }
    for (const json& e : j) {
        // A wrong entry is reported and left out, and the names around it are kept.
        if (!e.is_string()) errors.push_back(where + ": expected a list of names");
        else out.push_back(e.get<std::string>());
    }
    return out;
}
}  // namespace

// build.json is read even when project.json failed, so the problems of both show up at once. Lines
// already in the list do not count against the result, as only its growth is compared.
bool Project::load(const fs::path& assetsDir, std::vector<std::string>& errors) {
    const std::size_t before = errors.size();
    const AssetFiles assets(assetsDir);
    std::string text;
    if (readText(assets, "project.json", text, errors)) parseProject(text, (assetsDir / "project.json").string(), errors);
    if (readText(assets, "build.json", text, errors)) parseBuildList(text, (assetsDir / "build.json").string(), errors);
    return errors.size() == before;
}

// Works on text alone; pf is just the label that begins the messages. Layers and quality levels
// are replaced by what the text holds, while tags, axes, buttons and settings are added to what is
// there, so a second call on the same Project mixes the two.
bool Project::parseProject(const std::string& text, const std::string& pf, std::vector<std::string>& errors) {
    const std::size_t before = errors.size();
    json p;
    if (readJson(text, pf, p, errors)) {
        if (!p.is_object()) {
            errors.push_back(pf + ": expected an object");
        } else {
            for (auto it = p.begin(); it != p.end(); ++it) {
                const std::string& k = it.key();
                const json& v = it.value();
                if (k == "layers") {
                    // The limit is the width of the collision masks, which hold one bit per layer
                    // in 32 bits.
                    if (!v.is_array() || v.size() > 32) {
                        errors.push_back(pf + ": \"layers\": expected a list of up to 32 names");
                        continue;
                    }
                    // The built-in "Default" goes too, so a list that wants this layer must name
                    // it. A wrong entry leaves its slot empty instead of moving the later names to
                    // other indices.
                    layers.fill("");
                    for (std::size_t i = 0; i < v.size(); ++i)
                        if (v[i].is_string()) layers[i] = v[i].get<std::string>();
                        else errors.push_back(pf + ": \"layers\"[" + std::to_string(i) + "]: expected a name");
                } else if (k == "tags") {
                    // Every tag a scene may give an object: a misspelt one matches no rule.
                    if (!v.is_array()) {
                        errors.push_back(pf + ": \"tags\": expected a list of names");
                        continue;
                    }
                    for (std::size_t i = 0; i < v.size(); ++i) {
                        if (v[i].is_string() && !v[i].get<std::string>().empty()) tags.insert(v[i].get<std::string>());
                        else errors.push_back(pf + ": \"tags\"[" + std::to_string(i) + "]: expected a name");
                    }
                } else if (k == "ignoreCollisions") {
                    // Pairs of layers that pass through each other; everything else collides.
                    if (!v.is_array()) {
                        errors.push_back(pf + ": \"ignoreCollisions\": expected a list of [layer, layer] pairs");
                        continue;
                    }
                    for (const json& pair : v) {
                        // The size and kinds are checked before the names are read, as
                        // get<std::string>() throws on anything that is not a text.
                        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
                            errors.push_back(pf + ": \"ignoreCollisions\": expected [layer, layer] pairs");
                            continue;
                        }
                        const int a = layer(pair[0].get<std::string>()), b = layer(pair[1].get<std::string>());
                        if (a < 0 || b < 0) {
                            errors.push_back(pf + ": \"ignoreCollisions\": unknown layer in " + pair.dump());
                            continue;
                        }
                        // Both masks change, so the answer is the same whichever layer is asked:
                        // for layers 2 and 5, bit 5 is cleared in collides[2] and bit 2 in
                        // collides[5]. A pair naming one layer twice makes that layer's objects
                        // pass through each other.
                        collides[a] &= ~(1u << b);
                        collides[b] &= ~(1u << a);
                    }
                } else if (k == "axes") {
                    if (!v.is_object()) {
                        errors.push_back(pf + ": \"axes\": expected an object");
                        continue;
                    }
                    for (auto a = v.begin(); a != v.end(); ++a) {
                        const std::string where = pf + ": axis '" + a.key() + "'";
                        if (!a->is_object()) {
                            errors.push_back(where + ": expected {\"negative\": [...], \"positive\": [...]}");
                            continue;
                        }
                        // Either side may be left out and then stays as AxisMapping starts it. The
                        // finished mapping replaces an earlier one of the same name whole, not
                        // side by side.
                        AxisMapping m;
                        if (a->contains("negative")) m.negative = stringList((*a)["negative"], where, errors);
                        if (a->contains("positive")) m.positive = stringList((*a)["positive"], where, errors);
                        axes[a.key()] = m;
                    }
                } else if (k == "buttons") {
                    if (!v.is_object()) {
                        errors.push_back(pf + ": \"buttons\": expected an object");
                        continue;
                    }
                    // A button is stored even when its value was reported, with whatever names
                    // could be read, possibly none.
                    for (auto b = v.begin(); b != v.end(); ++b)
                        buttons[b.key()] = stringList(*b, pf + ": button '" + b.key() + "'", errors);
                } else if (k == "physicsStep") {
                    // A refused step leaves physicsStep as it was. The bounds are inclusive.
                    const auto step = boundedNumber(v);
                    if (!step || *step < kMinPhysicsStep || *step > kMaxPhysicsStep)
                        errors.push_back(pf + ": \"physicsStep\": expected seconds " +
                                         rangeText(kMinPhysicsStep, kMaxPhysicsStep));
                    else
                        physicsStep = *step;
                } else if (k == "gravity") {
                    // The shape is settled first because indexing a const value that is not a list
                    // throws, and reading past the end of one is undefined. Both numbers must pass
                    // before gravity changes, so it is not left half updated.
                    const bool pair = v.is_array() && v.size() == 2;
                    const auto x = pair ? boundedNumber(v[0], kMaxGravity) : std::nullopt;
                    const auto y = pair ? boundedNumber(v[1], kMaxGravity) : std::nullopt;
                    if (!x || !y)
                        errors.push_back(pf + ": \"gravity\": expected [x, y] with numbers " +
                                         rangeText(-kMaxGravity, kMaxGravity));
                    else
                        gravity = {static_cast<float>(*x), static_cast<float>(*y)};
                } else if (k == "quality") {
                    // With the wrong shape the whole key is skipped before anything is cleared,
                    // which keeps the levels already there.
                    if (!v.is_object() || !v.contains("levels") || !v["levels"].is_array() || v["levels"].empty()) {
                        errors.push_back(pf + ": \"quality\": expected {\"levels\": [...], \"default\": index}");
                        continue;
                    }
                    quality.clear();
                    for (std::size_t i = 0; i < v["levels"].size(); ++i) {
                        const json& q = v["levels"][i];
                        // Messages count levels from 1, while "default" counts from 0: the level
                        // called 2 in a message is index 1.
                        const std::string where = pf + ": quality level " + std::to_string(i + 1);
                        if (!q.is_object() || !q.contains("name") || !q["name"].is_string()) {
                            errors.push_back(where + ": each level needs a \"name\"");
                            continue;
                        }
                        QualityLevel level;
                        level.name = q["name"].get<std::string>();
                        // An unknown key is reported but does not cost the level, which is still
                        // added with the values that can be read.
                        for (auto f = q.begin(); f != q.end(); ++f)
                            if (f.key() != "name" && f.key() != "particles" && f.key() != "textures" &&
                                f.key() != "antiAliasing")
                                errors.push_back(where + ": unknown key '" + f.key() + "'");
                        readShare(q, "particles", 0, 1, level.particleScale, where, errors);
                        readShare(q, "textures", 0.05f, 2, level.textureScale, where, errors);
                        if (auto aa = q.find("antiAliasing"); aa != q.end()) {
                            if (aa->is_boolean()) level.antiAliasing = aa->get<bool>();
                            else errors.push_back(where + ": \"antiAliasing\": expected true or false");
                        }
                        quality.push_back(level);
                    }
                    defaultQuality = 0;
                    if (auto d = v.find("default"); d != v.end()) {
                        // The index is checked against the levels that were kept, not those
                        // listed: with three kept, 0 to 2 are accepted, and 2.0 as well, since
                        // wholeNumber takes whole floats. The size is made signed before
                        // subtracting, so an empty list gives the upper bound -1 and refuses any
                        // index instead of wrapping to a huge one.
                        const auto index = wholeNumber(*d, 0, static_cast<long long>(quality.size()) - 1);
                        if (index) defaultQuality = static_cast<int>(*index);
                        else errors.push_back(pf + ": \"quality\": \"default\" is not a level's index");
                    }
                } else if (k == "settings") {
                    if (!v.is_object()) {
                        errors.push_back(pf + ": \"settings\": expected an object of texts");
                        continue;
                    }
                    for (auto s = v.begin(); s != v.end(); ++s)
                        if (s->is_string()) settings[s.key()] = s->get<std::string>();
                        else errors.push_back(pf + ": setting '" + s.key() + "': expected a text");
                } else {
                    // A misspelt key would otherwise leave its default in force without a word.
                    errors.push_back(pf + ": unknown key '" + k + "'");
                }
            }
        }
    }

    return errors.size() == before;
}

// Adds to the build list in the order of the file, without clearing it first. An entry lacking a
// name or a usable file is left out; other problems are reported and the entry is still added.
bool Project::parseBuildList(const std::string& text, const std::string& bf, std::vector<std::string>& errors) {
    const std::size_t before = errors.size();
    json b;
    if (readJson(text, bf, b, errors)) {
        if (!b.is_object() || !b.contains("scenes") || !b["scenes"].is_array()) {
            errors.push_back(bf + ": expected {\"scenes\": [{\"name\": ..., \"file\": ...}, ...]}");
        } else {
            for (const json& e : b["scenes"]) {
                if (!e.is_object() || !e.contains("name") || !e.contains("file") || !e["name"].is_string() ||
                    !e["file"].is_string()) {
                    errors.push_back(bf + ": each scene needs a \"name\" and a \"file\"");
                    continue;
                }
                const std::string file = e["file"].get<std::string>();
                // The name is checked with the folder in front, as a path below the assets, but
                // stored without it. An empty answer means there is no problem.
                if (const std::string problem = AssetFiles::nameProblem("scenes/" + file); !problem.empty()) {
                    errors.push_back(bf + ": scene '" + e["name"].get<std::string>() + "': \"file\": " + problem);
                    continue;
                }
                // value() throws when the key holds another kind, so it is reached only for a
                // boolean or an absent key, and absent means false. After a wrong kind the scene
                // is kept as one that is not a level.
                bool level = false;
                if (e.contains("level") && !e["level"].is_boolean())
                    errors.push_back(bf + ": scene '" + e["name"].get<std::string>() + "': \"level\": expected true or false");
                else level = e.value("level", false);
                for (auto k = e.begin(); k != e.end(); ++k)
                    if (k.key() != "name" && k.key() != "file" && k.key() != "level")
                        errors.push_back(bf + ": scene '" + e["name"].get<std::string>() + "': unknown key '" + k.key() + "'");
                // The level arithmetic counts on the levels following each other in play order.
                if (level && !build.empty() && !build.back().level &&
                    std::any_of(build.begin(), build.end(), [](const BuildEntry& x) { return x.level; }))
                    errors.push_back(bf + ": scene '" + e["name"].get<std::string>() +
                                     "': the puzzle levels (\"level\": true) must follow each other");
                // For menu, L1, credits, L2 the check above reports L2: the entry before it is no
                // level, but L1 came earlier. menu, L1 passes, as no level precedes it. L2 is
                // added even so, which means an L3 right after it brings no second message.
                build.push_back({e["name"].get<std::string>(), file, level});
            }
        }
    }
    return errors.size() == before;
}

}  // namespace sw
