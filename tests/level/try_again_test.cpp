/*
 * Plays levels through MenuGame to check what the restart buttons bring back: "Try again" the
 * arrangement as it stood at go, "Start over" the level as shipped. The usual path is to open a
 * level, move its first piece, press go, stop the run with end(), click a button, let a few frames
 * pass and read the positions. ArrangementMemory::ofRun() outlives a single test, so it is cleared
 * before a level is opened. Objects are looked up again after a restart, and pointers taken before
 * it are no longer used.
 */
#include <gtest/gtest.h>

#include "editor/course_world.h"
#include "level/arrangement.h"
#include "level/health.h"
#include "level/player.h"
#include "level/player_at_level2.h"
#include "menus/menu_game.h"
#include "physics/rigid_body.h"
#include "pieces/drag2.h"
#include "pieces/drag_drop.h"
#include "pieces/drag_to_rotate.h"
#include "ui/ui_system.h"

using menus_test::MenuGame;

namespace {

enum class End { spikes, saw, outOfLives, pauseMenu, finish };

// level is opened by this name and compared with the scene's name after the restart. what becomes
// part of the test's name, so gtest needs it unique in its table and made of letters, digits and
// underscores.
struct Ending {
    const char* what;
    const char* level;
    End end;
    const char* button;  // the "Try again" pressed
    const char* closed = nullptr;  // a pop-up closed before it
};

// The level's first piece of each kind, moved as the player would leave it.
struct Moved {
    sw::SceneObject* piece = nullptr;
    sw::Vec3 at{};
    float angle = 0;
};

// A DragDrop piece wins over a Drag2 one, which is taken only in a scene without DragDrop; null
// means that there is neither.
sw::SceneObject* firstPiece(MenuGame& g) {
    if (auto* d = g.host.engine.scene().findFirst<stepwise::DragDrop>()) return &d->object();
    if (auto* b = g.host.engine.scene().findFirst<stepwise::Drag2>()) return &b->object();
    return nullptr;
}

// A piece at (2, -3) is left at (0.75, -2.5), far enough to tell a restored place from the shipped
// one at a tolerance of 0.001. The angle stays 0 for a piece without DragToRotate, so such a piece
// must ship unrotated for the later angle check to hold.
Moved movePiece(MenuGame& g) {
    Moved m;
    m.piece = firstPiece(g);
    if (!m.piece) return m;
    const sw::Vec3 from = m.piece->transform().localPosition();
    m.at = {from.x - 1.25f, from.y + 0.5f, from.z};
    m.piece->transform().setLocalPosition(m.at);
    if (auto* r = m.piece->getComponent<stepwise::DragToRotate>()) {
        // Turned in rotate mode, and left in it.
        r->rotate = true;
        // Rotating and dragging are set as a pair, one on and the other off; a piece with
        // DragToRotate is expected to carry DragDrop too.
        m.piece->getComponent<stepwise::DragDrop>()->drag = false;
        m.angle = 25;
        m.piece->transform().setLocalRotation(m.angle);
    }
    return m;
}

void go(MenuGame& g) {
    g.click("Canvas/Hud/GoButton");
    g.frames(5);
}

// Sets the walker straight onto the target instead of walking it there, then gives the contact
// three frames to happen. If several objects share the name, the last one in the scene's list is
// used. A failed ASSERT leaves only this helper, and the calling test goes on.
void putWalkerOn(MenuGame& g, const char* name) {
    sw::SceneObject* walker = g.find("Walker");
    ASSERT_NE(walker, nullptr);
    const sw::SceneObject* target = nullptr;
    for (const auto& o : g.host.engine.scene().objects())
        if (o->name() == name) target = o.get();
    ASSERT_NE(target, nullptr) << name;
    walker->transform().setPosition(target->transform().position());
    g.frames(3);
}

void end(MenuGame& g, End how) {
    switch (how) {
        case End::spikes: putWalkerOn(g, "Spikes"); break;
        case End::saw: putWalkerOn(g, "Saw"); break;
        case End::outOfLives: {
            stepwise::Health& h = g.first<stepwise::Health>();
            // The damage equals what is left, so 3 - 3 lands exactly on zero, the step that opens
            // the life pop-up; overshooting to a negative count would not.
            h.TakeDamage(h.health);
            g.frames(2);
            break;
        }
        case End::pauseMenu:
            g.click("Canvas/Hud/PauseButton");
            g.frames(2);
            break;
        case End::finish: putWalkerOn(g, "Exit"); g.frames(30); break;
    }
}

void writeCourse(MenuGame& g) {
    stepwise::Course course;
    // The helpers need one of each: firstPiece() a plank to move, end() an object named Spikes and
    // one named Exit to put the walker on.
    course.elements = {{"MovablePlank", 0, -3.5f}, {"Spikes", 3, -3.5f}, {"Exit", 6, -3.5f}};
    ASSERT_TRUE(stepwise::writeCourseFile(g.host.engine, course));
}

class TryAgainAfter : public ::testing::TestWithParam<Ending> {
protected:
    // Without this, an arrangement remembered in one row could be applied when the next row opens
    // its level.
    void SetUp() override { stepwise::ArrangementMemory::ofRun().clear(); }
};

TEST_P(TryAgainAfter, BringsTheLevelBackWithThePiecesWhereThePlayerLeftThem) {
    const Ending& e = GetParam();
    MenuGame g;
    if (std::string(e.level) == "Play Ur Level") writeCourse(g);
    g.open(e.level);
    // Three places are in play: a piece shipped at x 2 stands at 0.75 when go is pressed and at
    // 3.75 during the run. Only 0.75 passes at the end, so neither of the others can be mistaken
    // for the arrangement at go.
    const Moved m = movePiece(g);
    ASSERT_NE(m.piece, nullptr) << "the level has a piece to move";
    const std::string piecePath = m.piece->path();
    go(g);
    m.piece->transform().setLocalPosition({m.at.x + 3, m.at.y, m.at.z});  // moved during the run: not kept
    end(g, e.end);
    if (e.closed) g.click(e.closed);
    ASSERT_TRUE(g.shown(e.button)) << e.button;
    g.click(e.button);
    g.frames(2);

    EXPECT_EQ(g.sceneName(), e.level);
    EXPECT_EQ(g.timeScale(), 1);
    sw::SceneObject* piece = firstPiece(g);
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->path(), piecePath);
    EXPECT_NEAR(piece->transform().localPosition().x, m.at.x, 1e-3);
    // A ball is back where it was and falls from there again; anything else stands still.
    if (!piece->getComponent<stepwise::Drag2>()) EXPECT_NEAR(piece->transform().localPosition().y, m.at.y, 1e-3);
    EXPECT_NEAR(piece->transform().localRotation(), m.angle, 1e-3);
    if (auto* r = piece->getComponent<stepwise::DragToRotate>()) {
        EXPECT_TRUE(r->rotate) << "rotate mode is kept";
        EXPECT_FALSE(piece->getComponent<stepwise::DragDrop>()->drag);
    }
    // The walker starts fresh.
    sw::SceneObject* walker = g.find("Walker");
    ASSERT_NE(walker, nullptr);
    // The walker's type differs between levels, so each check runs only where its component is
    // found.
    if (auto* p = walker->getComponent<stepwise::Player>()) EXPECT_FALSE(p->setGo);
    if (auto* p = walker->getComponent<stepwise::PlayerAtLevel2>()) EXPECT_EQ(p->timeStart, 0);
    EXPECT_EQ(g.first<stepwise::Health>().health, g.first<stepwise::Health>().numOfHearts);
    EXPECT_EQ(g.errors(), 0);
}

// Only hudAfterDeath fills closed: it shuts the death pop-up first and then restarts from the HUD,
// which must act like Try again.
INSTANTIATE_TEST_SUITE_P(
    Table, TryAgainAfter,
    ::testing::Values(
        Ending{"deathBySpikes", "Level 3", End::spikes, "Canvas/DeathPopUp/Panel/TryAgainButton"},
        Ending{"deathBySaw", "Level 3", End::saw, "Canvas/DeathPopUp/Panel/TryAgainButton"},
        Ending{"outOfLives", "Level 4", End::outOfLives, "Canvas/LifePopUp/Panel/TryAgainButton"},
        Ending{"pauseMenu", "Level 6", End::pauseMenu, "Canvas/PauseMenu/Panel/TryAgainButton"},
        Ending{"droppedBall", "Level 5", End::pauseMenu, "Canvas/PauseMenu/Panel/TryAgainButton"},
        Ending{"completionPanel", "Level 3", End::finish, "Canvas/Complete/Panel/TryAgainButton"},
        Ending{"timedLevel", "Level 2", End::finish, "Canvas/Complete/Panel/TryAgainButton"},
        Ending{"coursePlay", "Play Ur Level", End::spikes, "Canvas/DeathPopUp/Panel/TryAgainButton"},
        Ending{"courseFinish", "Play Ur Level", End::finish, "Canvas/Finished/Panel/TryAgainButton"},
        Ending{"hudAfterDeath", "Level 3", End::spikes, "Canvas/Hud/ResetButton",
               "Canvas/DeathPopUp/Panel/CloseButton"}),
    [](const auto& info) { return std::string(info.param.what); });

struct StartOverButton {
    const char* what;
    End end;
    const char* button;
};
class StartOver : public ::testing::TestWithParam<StartOverButton> {};

// "Start over" is the restart it always was: the level as shipped.
TEST_P(StartOver, BringsTheLevelBackAsShipped) {
    stepwise::ArrangementMemory::ofRun().clear();
    MenuGame g;
    g.open("Level 3");
    // Read before the move, as it is the only record of the shipped place. Had the moved
    // arrangement come back, x would be 1.25 too low and y 0.5 too high.
    const sw::Vec3 shipped = firstPiece(g)->transform().localPosition();
    movePiece(g);
    go(g);
    end(g, GetParam().end);
    ASSERT_TRUE(g.shown(GetParam().button));
    g.click(GetParam().button);
    g.frames(2);
    const sw::Vec3 at = firstPiece(g)->transform().localPosition();
    EXPECT_NEAR(at.x, shipped.x, 1e-3);
    EXPECT_NEAR(at.y, shipped.y, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    Table, StartOver,
    ::testing::Values(StartOverButton{"deathPopUp", End::spikes, "Canvas/DeathPopUp/Panel/RestartButton"},
                      StartOverButton{"lifePopUp", End::outOfLives, "Canvas/LifePopUp/Panel/RestartButton"},
                      StartOverButton{"pauseMenu", End::pauseMenu, "Canvas/PauseMenu/Panel/RestartButton"}),
    [](const auto& info) { return std::string(info.param.what); });

// Before any go, the arrangement on screen is the one that comes back.
TEST(TryAgainBeforeGo, KeepsWhatIsOnScreen) {
    stepwise::ArrangementMemory::ofRun().clear();
    MenuGame g;
    g.open("Level 3");
    const Moved m = movePiece(g);
    // With no go() there is no arrangement taken at go, so the place has to be the one standing
    // when Try again is clicked.
    end(g, End::pauseMenu);
    g.click("Canvas/PauseMenu/Panel/TryAgainButton");
    g.frames(2);
    EXPECT_NEAR(firstPiece(g)->transform().localPosition().x, m.at.x, 1e-3);
}

// The death pop-up offers Try again first: it has the focus, and keys reach every button.
TEST(DeathPopUp, TryAgainHasTheFocusAndTheKeysReachIt) {
    stepwise::ArrangementMemory::ofRun().clear();
    MenuGame g;
    g.open("Level 3");
    const Moved m = movePiece(g);
    g.first<stepwise::Player>().SetGoOnClick();
    g.holdKey("Tab", 1);  // a player on the keyboard
    end(g, End::spikes);
    ASSERT_TRUE(g.shown("Canvas/DeathPopUp"));
    g.frames(2);
    const sw::Selectable* focused = g.host.ui->focused();
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->object().name(), "TryAgainButton");
    g.holdKey("Return", 1);
    g.frames(2);
    // Start over would bring the piece back 1.25 away from here, so the place tells which button
    // Return reached.
    EXPECT_NEAR(firstPiece(g)->transform().localPosition().x, m.at.x, 1e-3) << "Enter pressed Try again";
}

}  // namespace

namespace {

sw::SceneObject* named(MenuGame& g, const std::string& name) {
    for (const auto& o : g.host.engine.scene().objects())
        if (o->name() == name) return o.get();
    return nullptr;
}

struct AfterTheRun {
    const char* what;
    const char* opened;  // a panel opened first, or none
    const char* button;
};
class MovesAfterTheRun : public ::testing::TestWithParam<AfterTheRun> {
protected:
    void SetUp() override { stepwise::ArrangementMemory::ofRun().clear(); }
};

// The walker is gone and the pop-up closed: what the player drags now is set up for the next try.
TEST_P(MovesAfterTheRun, AreKeptForTheNextTry) {
    MenuGame g;
    g.open("Level 3");
    sw::SceneObject* piece = firstPiece(g);
    ASSERT_NE(piece, nullptr);
    // The piece is still as shipped at go, so an arrangement kept from go would miss the target by
    // 2 units.
    go(g);
    end(g, End::spikes);
    g.click("Canvas/DeathPopUp/Panel/CloseButton");
    g.frames(2);
    const sw::Vec3 from = piece->transform().position();
    const sw::Vec3 to{from.x - 2, from.y, from.z};
    // A pointer drag, not a direct write to the transform, so the piece must also accept dragging
    // after the run has ended.
    g.drag(from, to);
    ASSERT_NEAR(piece->transform().position().x, to.x, 0.05) << "the pointer moved the piece";
    if (GetParam().opened) {
        g.click(GetParam().opened);
        g.frames(2);
    }
    g.click(GetParam().button);
    g.frames(2);
    EXPECT_NEAR(firstPiece(g)->transform().position().x, to.x, 0.05);
}

INSTANTIATE_TEST_SUITE_P(Table, MovesAfterTheRun,
                         ::testing::Values(AfterTheRun{"hudReset", nullptr, "Canvas/Hud/ResetButton"},
                                           AfterTheRun{"pauseMenu", "Canvas/Hud/PauseButton",
                                                       "Canvas/PauseMenu/Panel/TryAgainButton"}),
                         [](const auto& info) { return std::string(info.param.what); });

// A platform sent along by its flag carries a block past the drop line, which keeps the block
// hanging there, and then comes back as a bridge: Try again brings back both as they stood at go.
TEST(TryAgainAfterAPlatformRide, BringsBackThePlatformAndTheLoadItLetGoOf) {
    stepwise::ArrangementMemory::ofRun().clear();
    MenuGame g;
    g.open("Level 14");
    sw::SceneObject* flag = named(g, "Flag");
    sw::SceneObject* block = named(g, "StoneBlock");
    ASSERT_NE(flag, nullptr);
    ASSERT_NE(block, nullptr);
    const sw::Vec3 home = flag->transform().position();
    flag->transform().setPosition({3.0f, home.y, home.z});
    g.frames(240);
    // A null parent means the block no longer rides on the platform. Without that state the rest
    // would prove nothing, hence the ASSERT.
    ASSERT_EQ(block->transform().parent(), nullptr) << "the drop line kept the block";
    const sw::Vec3 hung = block->transform().position();
    // With the flag's home at (0, 0) the bridge is at (1.3, -1.5). hung was read before this
    // second ride, so the block is expected to stay there while the platform leaves it.
    const sw::Vec3 bridge{home.x + 1.3f, home.y - 1.5f, home.z};  // clear of the place it would settle in
    flag->transform().setPosition(bridge);
    g.frames(240);
    go(g);
    const sw::Vec3 platformAtGo = named(g, "Mover")->transform().position();
    end(g, End::pauseMenu);
    g.click("Canvas/PauseMenu/Panel/TryAgainButton");
    g.frames(2);

    block = named(g, "StoneBlock");
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->transform().parent(), nullptr) << "the block is not on the platform again";
    EXPECT_NEAR(block->transform().position().x, hung.x, 1e-2);
    EXPECT_NEAR(block->transform().position().y, hung.y, 1e-2);
    sw::SceneObject* mover = named(g, "Mover");
    ASSERT_NE(mover, nullptr);
    EXPECT_NEAR(mover->transform().position().x, platformAtGo.x, 1e-2) << "the platform stands as at go";
    EXPECT_NEAR(mover->transform().position().y, platformAtGo.y, 1e-2);
}

}  // namespace
