#pragma once
#include <map>
#include <string>

namespace sw {
class Engine;
}

namespace stepwise {

// Stars for the hearts kept in a finished level: 3 with none lost, 2 with one, 1 otherwise.
int starsForHeartsLost(int heartsLost);

// The best stars of each level, by the level's scene name, kept in a file of the game's own
// beside the preferences. A missing or damaged file reads as no stars, said in one log line;
// a damaged one is kept aside so that the next save does not overwrite it.
class StarRecord {
public:
    static constexpr const char* kFile = "stars.json";
    static constexpr int kMaxStars = 3;

    static std::map<std::string, int> read(sw::Engine& engine);
    static int best(sw::Engine& engine, const std::string& level);
    static int total(sw::Engine& engine);
    // Keeps the better of `stars` and the stored best; true when the best went up.
    static bool record(sw::Engine& engine, const std::string& level, int stars);
    // The progress reset: every level back to no stars.
    static void erase(sw::Engine& engine);

    // The file's text for the given bests, and the bests of a file's text (false with what is
    // wrong, naming the field).
    static std::string toText(const std::map<std::string, int>& best);
    static bool fromText(const std::string& text, std::map<std::string, int>& out, std::string& error);
};

}  // namespace stepwise
