/*
 * Turns lost hearts into stars and keeps each level's best in a JSON file. read() loads and checks
 * the whole file on each call; record() goes through it, changes one entry and hands the full new
 * text to a background write. toText and fromText must agree on the format, as fromText refuses
 * fields it does not know. read() tries to move a damaged file aside, and record() will not write
 * over one that stayed in place.
 */
#include "level/star_record.h"

#include <nlohmann/json.hpp>
#include <set>

#include "core/log.h"
#include "prefs/user_files.h"
#include "scene/engine.h"

namespace stepwise {

int starsForHeartsLost(int heartsLost) {
    if (heartsLost <= 0) return 3;
    if (heartsLost == 1) return 2;
    return 1;
}

std::string StarRecord::toText(const std::map<std::string, int>& best) {
    nlohmann::json stars = nlohmann::json::object();
    for (const auto& [level, n] : best) stars[level] = n;
    return nlohmann::json{{"version", 1}, {"stars", stars}}.dump(2) + "\n";
}

bool StarRecord::fromText(const std::string& text, std::map<std::string, int>& out, std::string& error) {
    // The false turns exceptions off: malformed text comes back as a discarded value, caught
    // below.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "not a JSON object";
        return false;
    }
    // A field added to toText must be added here too, or the file is refused as damaged.
    for (const auto& [key, value] : doc.items())
        if (key != "version" && key != "stars") {
            error = "unknown field \"" + key + "\"";
            return false;
        }
    if (!doc.contains("version") || !doc["version"].is_number_integer() || doc["version"].get<long long>() != 1) {
        error = "field \"version\" must be 1";
        return false;
    }
    if (!doc.contains("stars") || !doc["stars"].is_object()) {
        error = "field \"stars\" must be an object of level names";
        return false;
    }
    std::map<std::string, int> read;
    for (const auto& [level, value] : doc["stars"].items()) {
        // The range is tested as long long before the cast, so 4294967297 is refused instead of
        // narrowing to 1.
        if (!value.is_number_integer() || value.get<long long>() < 0 || value.get<long long>() > kMaxStars) {
            error = "field \"stars\" / \"" + level + "\": not a star count from 0 to 3";
            return false;
        }
        read[level] = static_cast<int>(value.get<long long>());
    }
    // Assigned only after every entry has passed, so a failed parse leaves out untouched.
    out = std::move(read);
    return true;
}

namespace {
bool readable(const sw::UserFiles& files) {
    std::string text, error;
    std::map<std::string, int> best;
    return files.read(StarRecord::kFile, text, error) && StarRecord::fromText(text, best, error);
}

// The files whose state has been said this run: a screen that shows stars does not say again
// that there are none.
bool firstWord(const std::string& path) {
    static std::set<std::string> told;
    return told.insert(path).second;
}
}  // namespace

std::map<std::string, int> StarRecord::read(sw::Engine& engine) {
    auto* files = engine.service<sw::UserFiles>();
    if (!files) return {};
    const std::string path = (files->dir() / kFile).string();
    if (!files->exists(kFile)) {
        if (firstWord(path)) engine.log().info(std::string(kFile) + ": no stars yet; every level starts at 0 stars");
        return {};
    }
    std::string text, error;
    std::map<std::string, int> best;
    if (files->read(kFile, text, error) && fromText(text, best, error)) return best;
    std::string asideError;
    const std::string aside = files->moveAside(kFile, asideError);
    // Marks the path as told even after a successful move, so the next read, finding no file,
    // stays quiet.
    const bool first = firstWord(path);
    if (!aside.empty())
        engine.log().error(path + ": " + error + "; kept as " + aside + ", every level starts at 0 stars");
    else if (first)  // left in place, it would be said at every read
        engine.log().error(path + ": " + error + "; it could not be moved aside (" + asideError +
                           "); every level shows 0 stars and none are saved over it");
    return {};
}

int StarRecord::best(sw::Engine& engine, const std::string& level) {
    const auto all = read(engine);
    auto it = all.find(level);
    return it == all.end() ? 0 : it->second;
}

int StarRecord::total(sw::Engine& engine) {
    int sum = 0;
    for (const auto& [level, n] : read(engine)) sum += n;
    return sum;
}

bool StarRecord::record(sw::Engine& engine, const std::string& level, int stars) {
    auto* files = engine.service<sw::UserFiles>();
    if (!files || stars <= 0) return false;
    auto all = read(engine);
    // Empty can mean a valid record without stars or a damaged file that could not be moved; only
    // the second blocks the save.
    if (files->exists(kFile) && all.empty() && !readable(*files)) return false;
    // A level not yet in the map is added at 0, so its first star counts as better.
    if (all[level] >= stars) return false;
    all[level] = std::min(stars, kMaxStars);
    // Kept in memory until it is on the disk, so a finish never waits for the disk.
    files->writeInBackground(kFile, toText(all), "Your stars");
    return true;
}

void StarRecord::erase(sw::Engine& engine) {
    auto* files = engine.service<sw::UserFiles>();
    // Writes an empty record instead of deleting the file; with no file there is nothing to reset.
    if (files && files->exists(kFile)) files->writeInBackground(kFile, toText({}), "Your stars");
}

}  // namespace stepwise
