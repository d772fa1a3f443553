/*
 * Moves tagged and untagged colliders into a portal by hand and checks the sound on entry and the
 * move of the walker half a second later. The tests count frames at 60 to the second and look
 * shortly before and after the wait ends, so the frames spent in the entry helper count as well.
 * The last test sets the same wait against a reset of the walker in a full level.
 */
#include "pieces/piece_game.h"
#include "pieces/portal_controller.h"
#include "level/player.h"
#include "menus/menu_game.h"

using pieces_test::PieceGame;

namespace {

// A portal at the origin that sends Walker to Exit. Walker and the others are bodiless
// colliders that the tests move in and out by hand.
const char* kPortal = R"(,
  {"id": "exit", "name": "Exit", "position": [6, 2]},
  {"id": "walker", "name": "Walker", "tag": "Player", "position": [-5, 0, 4],
   "components": [{"type": "BoxCollider", "size": [0.5, 0.9]}]},
  {"name": "Twin", "tag": "Player", "position": [-5, -3], "components": [{"type": "BoxCollider", "size": [0.5, 0.9]}]},
  {"name": "Crate", "position": [-5, 3], "components": [{"type": "BoxCollider", "size": [0.5, 0.5]}]},
  {"name": "Portal", "components": [{"type": "BoxCollider", "size": [1, 2], "isTrigger": true},
    {"type": "PortalController", "Portal": "#exit", "Player": "#walker", "PortalSFX": "pickup"}]})";

struct PortalGame : PieceGame {
    PortalGame() : PieceGame(kPortal) {}
    void enter(const char* name) {
        // Keeps the object's z, so the walker is still at z 4 when the portal has to bring it to
        // 0.
        object(name).transform().setPosition({0, 0, object(name).transform().position().z});
        frames(2);  // a physics step finds the entry
    }
    int sounds() {
        int n = 0;
        for (const auto& s : host.audio->record()) n += s.clip == "pickup";
        return n;
    }
    double seconds(double s) {
        // Rounds, because a product such as 0.35 * 60 may fall just short of 21 and cutting it off
        // would lose a frame.
        const int n = static_cast<int>(std::lround(s * 60));
        frames(n);
        return s;
    }
};

TEST(Portal, SoundsAtOnceAndPutsTheWalkerAtTheDestinationHalfASecondLaterAtZZero) {
    PortalGame g;
    g.enter("Walker");
    EXPECT_EQ(g.sounds(), 1);
    const auto& s = g.host.audio->record().back();
    EXPECT_FLOAT_EQ(s.volume, 0.7f);
    // With the two frames of the entry this makes at most 23 of the 30 frames of the wait; the
    // next 12 go past its end.
    g.seconds(0.35);
    EXPECT_EQ(g.at("Walker").x, 0) << "not before the half second";
    g.seconds(0.2);
    EXPECT_EQ(g.at("Walker"), (sw::Vec3{6, 2, 0}));
}

TEST(Portal, TheWaitIsInGameTimeAndTheDestinationIsReadAtItsEnd) {
    PortalGame g;
    g.enter("Walker");
    g.host.engine.time().timeScale = 0;
    g.seconds(2);
    EXPECT_EQ(g.at("Walker").x, 0) << "paused: the portal waits";
    g.host.engine.time().timeScale = 1;
    g.object("Exit").transform().setPosition({-7, 1, 0});
    g.seconds(0.6);
    EXPECT_EQ(g.at("Walker"), (sw::Vec3{-7, 1, 0}));
}

TEST(Portal, TwoEntriesMakeTwoSoundsAndTwoMovesOfTheWalker) {
    PortalGame g;
    g.enter("Walker");
    g.object("Walker").transform().setPosition({-5, 0, 0});
    // Lets a physics step see the walker leave before the next entry.
    g.frames(2);
    g.enter("Twin");  // another "Player": the walker of the field is the one moved
    EXPECT_EQ(g.sounds(), 2);
    // These 27 frames bring the first entry to at least 31 and the second to at most 29, so
    // exactly one of the two waits is over.
    g.seconds(0.45);
    EXPECT_EQ(g.at("Walker").x, 6) << "the first wait is over";
    g.object("Walker").transform().setPosition({-5, 0, 0});
    g.seconds(0.2);
    EXPECT_EQ(g.at("Walker").x, 6) << "and the second moves it again";
    EXPECT_EQ(g.at("Twin").x, 0);
}

TEST(Portal, UntaggedObjectsPassWithoutSoundOrMove) {
    PortalGame g;
    g.enter("Crate");
    g.seconds(1);
    EXPECT_EQ(g.sounds(), 0);
    EXPECT_EQ(g.at("Walker").x, -5);
    EXPECT_EQ(g.at("Crate").x, 0);
}


// Put back on its start mark while a portal's half second runs, the walker stays on the mark.
TEST(PortalInALevel, AWalkerResetDuringTheWaitStaysOnItsStartMark) {
    menus_test::MenuGame g;
    g.open("Level 11");
    stepwise::Player& walker = g.first<stepwise::Player>();
    stepwise::PortalController& portal = g.first<stepwise::PortalController>();
    walker.SetGoOnClick();
    walker.transform().setPosition(portal.transform().position());
    g.frames(3);
    walker.ResetPlayerPos();
    // Sixty frames outlast the rest of the wait, so a move to the exit would show by now.
    g.frames(60);
    const sw::Vec3 at = walker.transform().position(), start = walker.startPosition->transform().position();
    EXPECT_NEAR(at.x, start.x, 0.3);
    EXPECT_NEAR(at.y, start.y, 0.5);
}

}  // namespace
