#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

#include "scene/assets.h"
#include "scene/component.h"
#include "scene/math.h"
#include "scene/ref.h"
#include "scene/scene_object.h"

namespace stepwise {

// Where the player left one piece: found again by its path and the place the level put it,
// so a course changed since (the editor's) never gets another piece's place.
struct PiecePlacement {
    std::string path;
    sw::Vec3 origin{};
    sw::Vec3 position{};
    float rotation = 0;
    bool drag = true;     // a DragDrop piece's mode
    bool rotate = false;  // a DragToRotate piece's mode
    bool hasBody = false;
    float gravityScale = 1;  // a dropped ball falls with more
    bool fixedRotation = false;
    bool loose = false;  // a load let go of the platform that carried it: `position` is in the world
};
using Arrangement = std::vector<PiecePlacement>;

// What the player arranged in each level before the last go, kept for this run of the game
// only, and whether the next load of a level should put it back.
class ArrangementMemory {
public:
    static ArrangementMemory& ofRun();

    void remember(const std::string& level, Arrangement arrangement);
    const Arrangement* recall(const std::string& level) const;
    void restoreOnNextLoad(const std::string& level) { restoreNext_ = level; }
    // True once after restoreOnNextLoad(level); any other load clears the request.
    bool takeRestore(const std::string& level);
    void clear();

private:
    std::map<std::string, Arrangement> levels_;
    std::string restoreNext_;
};

// "Try again": the level comes back as shipped, as a restart does, and then every piece the
// player moved goes back where it was before go, with what those moves carried along: a
// platform that follows a piece (its flag) and a load it let go of on the way. Moves made once
// the run is over are for the next try and are kept too. The walker and what moves on its own
// start fresh. Put it after anything that builds the level's pieces at start (a played course).
class TryAgain : public sw::Component {
public:
    sw::Ref<sw::SceneObject> walker;
    sw::AudioClip onClickSFX;
    float SFXSoundVolume = 0.7f;

    void start() override;
    void update() override;

    void Retry();
    // For a button that also puts the walker back: acts only once the walker is gone.
    void RetryIfOver();

    // The level's pieces as they stand now.
    Arrangement arrangementNow() const;
    // Puts the pieces found in `arrangement` back; returns how many.
    int restore(const Arrangement& arrangement);

private:
    struct Load {
        sw::Ref<sw::SceneObject> object;
        std::string path;  // where it hung when the level was built
        sw::Vec3 origin{};
    };

    bool walkerWent() const;
    std::vector<sw::SceneObject*> pieces() const;
    PiecePlacement placementOf(sw::SceneObject& piece, sw::Vec3 origin) const;
    void noteMovesAfterTheRun();
    Arrangement withMovesAfterTheRun(const Arrangement* atGo) const;

    std::map<const sw::SceneObject*, sw::Vec3> origins_;
    std::vector<sw::Ref<sw::SceneObject>> followers_;
    std::vector<Load> loads_;
    std::set<const sw::SceneObject*> movedAfterRun_;
    bool went_ = false;
    bool wasGoing_ = false;
};

}  // namespace stepwise
