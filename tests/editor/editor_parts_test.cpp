/*
 * Runs the editor's play and palette components in small scenes that are assembled as JSON text
 * and stepped without a window. A test builds a scene, calls the methods a button would call or
 * moves objects into contact, lets frames pass, and then reads active flags, positions, body types
 * and the record of played sounds. The walker and the second figure share one scene and are
 * swapped by the switch object; the palette, the element menu and the delete zone get scenes of
 * their own. Contacts, timed changes and removals are checked after frames have run, so the number
 * of frames between an action and its check matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "editor/delete_manager.h"
#include "editor/duplicate_player.h"
#include "editor/element_button_manager.h"
#include "editor/go_and_reset_player_pos.h"
#include "editor/player_at_create.h"
#include "editor/pull_up_manager.h"
#include "level/health.h"
#include "physics/collider.h"
#include "physics/rigid_body.h"
#include "pieces/piece_game.h"
#include "prefs/prefs_store.h"

using namespace sw;
using pieces_test::PieceGame;
using pieces_test::px;
using stepwise::deleteManager;
using stepwise::duplicatePlayer;
using stepwise::ElementButtonManager;
using stepwise::GoAndResetPlayerPos;
using stepwise::Health;
using stepwise::PlayerATCreate;
using stepwise::PullUpManager;

namespace {

// Ground, the editor walker (kinematic at the start, as in the editor), its second figure with
// the hearts, the palette's two forms and go/reset switching.
const char* kEditor = R"(,
  {"id": "ground", "name": "Ground", "layer": "Ground", "position": [0, -4],
   "components": [{"type": "BoxCollider", "size": [40, 1]}]},
  {"id": "start", "name": "Start", "position": [-8, -3.05]},
  {"id": "walker", "name": "Walker", "tag": "Player", "layer": "Player", "position": [-8, -3.05],
   "components": [{"type": "RigidBody", "bodyType": "kinematic", "fixedRotation": true},
                  {"type": "BoxCollider", "size": [0.5, 0.9]},
                  {"type": "PlayerATCreate", "speed": 2.5, "groundCheck": "#feet", "checkRadius": 0.1,
                   "whatIsGround": ["Ground"], "jumpForce": 7, "startPosition": "#start",
                   "dragUpPanel": "#open", "uPButtonPanel": "#collapsed", "jumpSFX": "jump",
                   "winningSFX": "win", "onClickSFX": "click", "winningVFX": "Effects/Win",
                   "jumpEffect": "Effects/Jump"}],
   "children": [{"id": "feet", "name": "Feet", "position": [0, -0.45]}]},
  {"id": "dupStart", "name": "DupStart", "position": [-8, -3.05]},
  {"id": "dup", "name": "Duplicate", "tag": "Player", "layer": "Player", "position": [-8, -3.05], "active": false,
   "components": [{"type": "RigidBody", "bodyType": "kinematic"}, {"type": "BoxCollider", "size": [0.5, 0.9]},
                  {"type": "duplicatePlayer", "duplicatePlayerStartPos": "#dupStart", "deathSFX": "death",
                   "deathVFX": "Effects/Death"}]},
  {"id": "hearts", "name": "Hearts",
   "components": [{"type": "Health", "health": 3, "numOfHearts": 3, "deathPopUp": "#deathPopUp"}]},
  {"id": "deathPopUp", "name": "DeathPopUp", "active": false},
  {"id": "open", "name": "Open", "active": true},
  {"id": "collapsed", "name": "Collapsed", "active": false},
  {"id": "switch", "name": "Switch",
   "components": [{"type": "GoAndResetPlayerPos", "player": "#walker", "duplicatePlayer": "#dup"}]})";

// Returns one object with a leading comma, ready to be appended to the scene's object list. The
// default y is the height at which the walker stands: the ground's top is at -4 + 0.5 = -3.5, and
// half of the walker's 0.9 height puts its centre at -3.05. As a trigger it reports the overlap
// but does not block the way.
std::string trigger(const std::string& name, const std::string& tag, float x, float y = -3.05f) {
    return ", {\"name\": \"" + name + "\", \"tag\": \"" + tag + "\", \"position\": [" + std::to_string(x) + ", " +
           std::to_string(y) + "], \"components\": [{\"type\": \"BoxCollider\", \"size\": [0.6, 0.8], " +
           "\"isTrigger\": true}]}";
}

// The editor's own start: the walker hidden, the second figure shown.
std::string hiddenWalker() {
    std::string s = kEditor;
    const std::string walker = R"("name": "Walker",)";
    // The walker's entry has no active key, so one is inserted right behind its name.
    s.insert(s.find(walker) + walker.size(), R"( "active": false,)");
    const std::string dup = R"("name": "Duplicate",)";
    const std::size_t at = s.find(dup);
    // The search begins at the Duplicate's name, so the flag that is replaced is its own and not
    // that of another object. 15 is the length of the text "active": false, quotes included; it
    // has to change along with that text.
    s.replace(s.find(R"("active": false)", at), 15, R"("active": true)");
    return s;
}

struct EditorGame : PieceGame {
    explicit EditorGame(const std::string& extra = "", bool hidden = false)
        : PieceGame((hidden ? hiddenWalker() : std::string(kEditor)) + extra) {}
    // Looks the walker up anew on each call, because reaching the exit removes it from the scene.
    // A stored pointer would outlive the object, while this returns null.
    PlayerATCreate* walker() {
        SceneObject* o = host.engine.scene().find("Walker");
        return o ? o->getComponent<PlayerATCreate>() : nullptr;
    }
    // Dereferences without a check, so it may be called only while the walker exists.
    RigidBody& body() { return *walker()->object().getComponent<RigidBody>(); }
    bool shown(const std::string& path) { return object(path).activeSelf(); }
    // Frames are counted at 60 a second. The product is rounded because a fraction such as 0.1 is
    // not exact in binary, and truncation could drop a frame.
    void seconds(double s) { frames(static_cast<int>(std::lround(s * 60))); }
};

TEST(EditorWalker, GoWalksAndClosesThePaletteWithADynamicBody_ResetReturnsAndTurnsKinematicAfterASettle) {
    EditorGame g;
    ASSERT_TRUE(g.body().isKinematic());
    g.walker()->SetGoOnClick();
    EXPECT_TRUE(g.walker()->setGo && g.walker()->setAfterClick);
    EXPECT_FALSE(g.shown("Open"));
    EXPECT_TRUE(g.shown("Collapsed"));
    EXPECT_FALSE(g.body().isKinematic());
    g.seconds(1);
    // One second at speed 2.5 leads from -8 to -5.5; the tolerance covers a few frames' difference
    // at the start.
    EXPECT_NEAR(g.at("Walker").x, -8 + 2.5f, 0.1f);

    g.walker()->ResetPlayerPos();
    EXPECT_FALSE(g.walker()->setGo);
    // Despite its name, moveLeft is true while the walker heads towards +x, and a left arrow sets
    // it to false.
    EXPECT_TRUE(g.walker()->moveLeft);
    EXPECT_NEAR(g.at("Walker").x, -8, 1e-4);
    EXPECT_FALSE(g.shown("Open")) << "a reset leaves the palette alone";
    // After a reset the body stays dynamic for a moment so that it can come to rest. It is still
    // dynamic after 15 frames and has to be kinematic after 21, so the change falls between 0.25
    // and 0.35 seconds.
    g.seconds(0.25);
    EXPECT_FALSE(g.body().isKinematic()) << "still settling";
    g.seconds(0.1);
    EXPECT_TRUE(g.body().isKinematic());
}

TEST(EditorWalker, AGoWithinTheSettleEndsThePendingKinematicStep) {
    EditorGame g;
    g.walker()->SetGoOnClick();
    g.seconds(0.5);
    g.walker()->ResetPlayerPos();
    // Well inside the settling time, so the change to kinematic is still pending when the next go
    // comes.
    g.seconds(0.1);
    g.walker()->SetGoOnClick();
    // Long enough for the first reset's change to have fallen due. If the go did not cancel it,
    // the body would turn kinematic in the middle of the walk.
    g.seconds(0.5);
    EXPECT_FALSE(g.body().isKinematic()) << "the walker must keep falling and colliding";
    // A later reset still settles as usual.
    g.walker()->ResetPlayerPos();
    g.seconds(0.4);
    EXPECT_TRUE(g.body().isKinematic());
}

// One row of the contact table: what is touched, whether the walker has been started, and which of
// the three reactions is expected.
struct ContactCase {
    const char* tag;
    // When true the walker walks into the thing; when false the thing is placed on the walker
    // while it stands.
    bool afterGo;
    bool turnsLeft;
    bool jumps;
    // The walker is taken out of the scene, which happens at the exit.
    bool removed;
};

class EditorWalkerContacts : public ::testing::TestWithParam<ContactCase> {};

TEST_P(EditorWalkerContacts, OnlyTheExitAndTheTwoArrowsAct) {
    const ContactCase c = GetParam();
    // The thing stands one unit ahead of the walker. The half widths are 0.3 and 0.25, so they
    // touch once the walker has covered 0.45 units, about 0.18 seconds at speed 2.5, which leaves
    // time for the reaction within the 0.6 seconds below.
    EditorGame g(trigger("Thing", c.tag, -7));
    g.frames(20);
    if (c.afterGo) g.walker()->SetGoOnClick();
    if (!c.afterGo) g.object("Thing").transform().setPosition({-8, -3.05f, 0});  // the thing comes to the walker
    g.seconds(0.6);
    // Counts how often the winning sound was played, so a contact that fired twice would show as
    // 2.
    const int wins = [&] {
        int n = 0;
        for (const auto& s : g.host.audio->record()) n += s.clip == "win";
        return n;
    }();
    if (c.removed) {
        EXPECT_EQ(g.walker(), nullptr);
        EXPECT_EQ(wins, 1);
        EXPECT_TRUE(g.host.prefs->entries().empty()) << "the editor unlocks nothing";
        // The checks below go through the walker, which no longer exists in this case.
        return;
    }
    ASSERT_NE(g.walker(), nullptr);
    EXPECT_EQ(!g.walker()->moveLeft, c.turnsLeft) << c.tag;
    // The turn shows in two places, the direction flag and the mirrored x scale, and both must
    // agree.
    EXPECT_EQ(g.object("Walker").transform().localScale().x < 0, c.turnsLeft);
    // Standing height is -3.05, so anything above -2.9 can only come from a jump.
    EXPECT_EQ(g.at("Walker").y > -2.9f, c.jumps) << c.tag;
    EXPECT_FALSE(g.shown("DeathPopUp"));
    // The walker costs no hearts, not even on DamageThings; in this scene it is the second figure
    // that can lose them.
    EXPECT_EQ(g.host.engine.scene().findFirst<Health>()->health, 3);
}

// The values after the tag are afterGo, turnsLeft, jumps and removed. Both arrows appear twice,
// because they must do nothing to a walker that has not been started.
INSTANTIATE_TEST_SUITE_P(Table, EditorWalkerContacts,
                         ::testing::Values(ContactCase{"ExitGround", true, false, false, true},
                                           ContactCase{"UpArrow", true, false, true, false},
                                           ContactCase{"LeftArrow", true, true, false, false},
                                           ContactCase{"UpArrow", false, false, false, false},
                                           ContactCase{"LeftArrow", false, false, false, false},
                                           ContactCase{"RightArrow", true, false, false, false},
                                           ContactCase{"DamageThings", true, false, false, false},
                                           ContactCase{"HitBox", true, false, false, false},
                                           ContactCase{"Emoji", true, false, false, false}));

// Calls the contact handler directly, with the ground's collider standing in for whatever the tag
// says, so the number of contacts is exact and does not depend on movement.
TEST(EditorWalker, EveryLeftArrowMirrorsAgainAndAResetKeepsTheMirrorButWalksRight) {
    EditorGame g;
    g.walker()->SetGoOnClick();
    g.walker()->ResetPlayerPos();
    g.walker()->SetGoOnClick();
    g.walker()->onTriggerEnter(*g.object("Ground").getComponent<sw::Collider>());  // untagged: nothing
    g.object("Ground").setTag("LeftArrow");
    g.walker()->onTriggerEnter(*g.object("Ground").getComponent<sw::Collider>());
    // The second contact flips the scale back to positive but leaves the direction at left. The
    // scale is toggled on each contact while the direction is simply set, so the two can disagree.
    g.walker()->onTriggerEnter(*g.object("Ground").getComponent<sw::Collider>());
    EXPECT_FALSE(g.walker()->moveLeft);
    EXPECT_GT(g.object("Walker").transform().localScale().x, 0) << "two mirrors";
    g.walker()->onTriggerEnter(*g.object("Ground").getComponent<sw::Collider>());
    // After the third contact the scale is negative. The reset restores the direction but not the
    // scale, which is what the last two checks tell apart.
    g.walker()->ResetPlayerPos();
    g.walker()->SetGoOnClick();
    // Frames run from here on and the walker stands on this object, so the arrow tag has to go
    // before a real contact could count as another arrow.
    g.object("Ground").setTag("Untagged");
    const float x0 = g.at("Walker").x;
    g.seconds(0.5);
    EXPECT_GT(g.at("Walker").x, x0) << "walks towards +x again";
    EXPECT_LT(g.object("Walker").transform().localScale().x, 0) << "the mirror stays";
}

TEST(EditorWalker, GoAndResetAfterTheWalkerLeftAtTheExitAndResetOfAHiddenWalkerAreHarmless) {
    EditorGame g(trigger("Exit", "ExitGround", -7));
    GoAndResetPlayerPos& sw = g.component<GoAndResetPlayerPos>("Switch");
    sw.ResetPlayerPos();  // hidden walker
    g.walker()->ResetPlayerPos();
    EXPECT_TRUE(g.body().isKinematic()) << "nothing to settle while hidden";
    // Shows the walker again; the next call starts it, and within the second that follows it
    // reaches the exit one unit ahead and is removed.
    sw.Go();
    g.walker()->SetGoOnClick();
    g.seconds(1);
    ASSERT_EQ(g.walker(), nullptr);
    // The switch still refers to the removed walker, and both of its methods have to cope with
    // that. The reset must still show the second figure.
    sw.Go();
    sw.ResetPlayerPos();
    EXPECT_TRUE(g.shown("Duplicate"));
    // Lets anything still scheduled run, in case it would touch the removed walker.
    g.frames(5);
}

TEST(EditorWalker, AHiddenWalkerShownAndStartedInOneClickFallsAndJumpsLikeAnyOther) {
    EditorGame g(trigger("Up", "UpArrow", -6.5f), true);
    GoAndResetPlayerPos& s = g.component<GoAndResetPlayerPos>("Switch");
    ASSERT_FALSE(g.shown("Walker"));
    // The marker is moved before the reset to show that the walker reads it at each reset, unlike
    // the second figure, which keeps the start it read when it was created.
    g.object("Start").transform().setPosition({-7.5f, -3.05f, 0});
    g.walker()->ResetPlayerPos();  // hidden: it goes to the marker as it is now
    EXPECT_NEAR(g.at("Walker").x, -7.5f, 1e-4);
    // The order is that of the click: first the walker is shown, then it is started. The start has
    // to make the body dynamic although the walker was hidden during the reset.
    s.Go();
    g.walker()->SetGoOnClick();
    EXPECT_FALSE(g.body().isKinematic());
    // Starts below anything the walker can reach, as the ground itself is at -4, so the first
    // frame already replaces it.
    float top = -10;
    // Two seconds, enough to walk to the arrow, jump and land. The highest point is collected
    // frame by frame because the jump is over by the end.
    for (int i = 0; i < 120; ++i) {
        g.frames(1);
        top = std::max(top, g.at("Walker").y);
    }
    EXPECT_GT(top, -2.8f) << "it jumped";
    EXPECT_LT(top, 0.0f) << "and came down: gravity acts on it";
    EXPECT_NEAR(g.at("Walker").y, -3.05f, 0.1f);
}

TEST(SecondFigure, SwitchingOnlyFlipsTheTwoActiveFlagsAndIsIdempotent) {
    EditorGame g;
    GoAndResetPlayerPos& s = g.component<GoAndResetPlayerPos>("Switch");
    // Each call is made twice: the flags are set and not toggled, so a repeat must change nothing.
    for (int i = 0; i < 2; ++i) {
        s.ResetPlayerPos();
        EXPECT_FALSE(g.shown("Walker"));
        EXPECT_TRUE(g.shown("Duplicate"));
    }
    for (int i = 0; i < 2; ++i) {
        s.Go();
        EXPECT_TRUE(g.shown("Walker"));
        EXPECT_FALSE(g.shown("Duplicate"));
    }
    EXPECT_FALSE(g.walker()->setGo) << "switching does not start the walker";
}

TEST(SecondFigure, KeepsTheStartOfItsCreationAndDiesOnlyOfDamageThingsEmptyingTheHearts) {
    EditorGame g(trigger("Saw", "HitBox", 0) + trigger("Spikes", "DamageThings", 3));
    g.component<GoAndResetPlayerPos>("Switch").ResetPlayerPos();
    g.frames(2);
    duplicatePlayer& d = g.component<duplicatePlayer>("Duplicate");
    // Moved after creation, so the reset below can tell a stored start from one that is read
    // again.
    g.object("DupStart").transform().setPosition({5, 5, 0});
    // Puts the figure on the HitBox; the frames that follow give the contact time to be reported.
    g.object("Duplicate").transform().setPosition({0, -3.05f, 0});
    g.frames(3);
    ASSERT_NE(g.host.engine.scene().find("Duplicate"), nullptr) << "a HitBox leaves it";
    d.ResetDuplicatePlayerPos();
    EXPECT_NEAR(g.at("Duplicate").x, -8, 1e-4) << "the start read at creation";

    g.object("Duplicate").transform().setPosition({3, -3.05f, 0});
    g.frames(3);
    // From here on d refers to a component of a removed object and must not be used; the remaining
    // calls go through the switch.
    EXPECT_EQ(g.host.engine.scene().find("Duplicate"), nullptr);
    // A single contact takes the hearts from 3 to 0, and the figure goes only with the last of
    // them.
    EXPECT_EQ(g.host.engine.scene().findFirst<Health>()->health, 0);
    EXPECT_TRUE(g.shown("DeathPopUp"));
    // Its reset and the switch after the death do no harm.
    g.component<GoAndResetPlayerPos>("Switch").Go();
    g.component<GoAndResetPlayerPos>("Switch").ResetPlayerPos();
    g.frames(2);
}

// The palette's objects, named as PullUpManager's fields.
std::string paletteScene() {
    // Each name serves as the object's id, its name and the component's field, so it has to be
    // spelled exactly as the field is, irregular spellings included.
    const char* names[] = {"dragUpPanel",
                           "uPButtonPanel",
                           "PandAI",
                           "CB",
                           "circularSpikes",
                           "hangingObsta",
                           "portalsAndMore",
                           "gunsAndLasers",
                           "PandAIButton",
                           "CBbutton",
                           "circularSpikesbutton",
                           "hangingObstabutton",
                           "portalsAndMorebutton",
                           "gunsAndLasersbutton",
                           "closePandAIButton",
                           "closeCircularSpikes",
                           "closeGunsAndLaser",
                           "closeCB",
                           "closeHangingObst",
                           "closePortalAndMore",
                           "closeElementButton"};
    std::string objects, fields;
    for (const char* n : names) {
        objects += std::string(", {\"id\": \"") + n + "\", \"name\": \"" + n + "\"}";
        // The leading # makes the value a reference to the object with that id, which is how the
        // component receives its objects.
        fields += std::string(", \"") + n + "\": \"#" + n + "\"";
    }
    return objects + ", {\"name\": \"Palette\", \"components\": [{\"type\": \"PullUpManager\"" + fields + "}]}";
}

TEST(Palette, OperationsMatchTheStateTable) {
    PieceGame g(paletteScene());
    auto& p = g.component<PullUpManager>("Palette");
    auto on = [&](const char* n) { return g.object(n).activeSelf(); };
    const char* buttons[] = {"PandAIButton",         "CBbutton",           "circularSpikesbutton", "hangingObstabutton",
                             "portalsAndMorebutton", "gunsAndLasersbutton"};
    // Repeated to show that collapsing a collapsed palette changes nothing; the same holds for the
    // pull-up below.
    for (int i = 0; i < 2; ++i) p.CrossClose();
    EXPECT_FALSE(on("dragUpPanel"));
    EXPECT_TRUE(on("uPButtonPanel"));
    for (int i = 0; i < 2; ++i) p.uPButtonClick();
    EXPECT_TRUE(on("dragUpPanel"));
    EXPECT_FALSE(on("uPButtonPanel"));

    // The open and close methods are held as member pointers, so one loop can check the same rules
    // for all six categories.
    struct Row {
        void (PullUpManager::*open)();
        void (PullUpManager::*close)();
        const char* panel;
        const char* closeButton;
    };
    const Row rows[] = {
        {&PullUpManager::SetPandAI, &PullUpManager::ClosePandAI, "PandAI", "closePandAIButton"},
        {&PullUpManager::SetCB, &PullUpManager::CloseCB, "CB", "closeCB"},
        {&PullUpManager::SetCircularSpikes, &PullUpManager::CloseCircularSpikes, "circularSpikes",
         "closeCircularSpikes"},
        {&PullUpManager::SetHangingObsta, &PullUpManager::CloseHangingObst, "hangingObsta", "closeHangingObst"},
        {&PullUpManager::SetPortalsAndMore, &PullUpManager::ClosePortalAndMore, "portalsAndMore", "closePortalAndMore"},
        {&PullUpManager::SetGunsAndLaser, &PullUpManager::CloseGunsAndLaser, "gunsAndLasers", "closeGunsAndLaser"}};
    // The rows share one palette, so each must close its category before the next opens. Opening
    // shows the panel with its own close button and hides the six category buttons and the general
    // close button; closing reverses all of that.
    for (const Row& r : rows) {
        (p.*r.open)();
        EXPECT_TRUE(on(r.panel) && on(r.closeButton)) << r.panel;
        for (const char* b : buttons) EXPECT_FALSE(on(b)) << r.panel;
        EXPECT_FALSE(on("closeElementButton"));
        // Collapsing keeps the open category for the next pull-up.
        p.CrossClose();
        p.uPButtonClick();
        EXPECT_TRUE(on(r.panel));
        (p.*r.close)();
        EXPECT_FALSE(on(r.panel) || on(r.closeButton)) << r.panel;
        for (const char* b : buttons) EXPECT_TRUE(on(b));
        EXPECT_TRUE(on("closeElementButton"));
    }
    // A close of a category that is not open touches only its own two objects and the list.
    p.SetCB();
    // CB is open here, and closing PandAI leaves it open but still brings the six buttons back.
    // The close methods restore the list without asking which category is showing.
    p.ClosePandAI();
    EXPECT_TRUE(on("CB") && on("closeCB"));
    for (const char* b : buttons) EXPECT_TRUE(on(b));
}

TEST(ElementMenu, OpenShowsTheSixEntriesAndCloseRestoresThePanel) {
    std::string objects = R"(, {"id": "panel", "name": "Panel"}, {"id": "close", "name": "Close", "active": false})";
    // The component is left unterminated on purpose: the loop adds the fields element1 to
    // element6, and the closing brackets follow when the scene is put together.
    std::string menu = R"(, {"name": "Menu", "components": [{"type": "ElementButtonManager", "Panel": "#panel",
                            "closeButton": "#close")";
    // Counts in characters, so i can be appended directly as the digit. Each pass adds a hidden
    // object such as e1, named E1, and the field that refers to it.
    for (char i = '1'; i <= '6'; ++i) {
        objects.append(R"(, {"id": "e)").push_back(i);
        objects.append(R"(", "name": "E)").push_back(i);
        objects.append(R"(", "active": false})");
        menu.append(R"(, "element)").push_back(i);
        menu.append(R"(": "#e)").push_back(i);
        menu.append("\"");
    }
    PieceGame g(objects + menu + "}]}");
    auto& m = g.component<ElementButtonManager>("Menu");
    m.OnClickButton();
    EXPECT_FALSE(g.object("Panel").activeSelf());
    EXPECT_TRUE(g.object("Close").activeSelf());
    const char* entries[] = {"E1", "E2", "E3", "E4", "E5", "E6"};
    for (const char* e : entries) EXPECT_TRUE(g.object(e).activeSelf());
    m.CloseButton();
    EXPECT_TRUE(g.object("Panel").activeSelf());
    EXPECT_FALSE(g.object("Close").activeSelf());
    for (const char* e : entries) EXPECT_FALSE(g.object(e).activeSelf());
}

// Comparisons with NaN are false, so a test that requires all four bounds to hold puts a NaN
// position or a NaN bound outside without a special case. Swapped bounds give an empty zone in the
// same way, since no number is at least 1 and at most -1.
TEST(DeleteZone, BoundsAreInclusiveEmptyWhenSwappedAndNaNIsOutside) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float x, y, xMin, xMax, yMin, yMax;
        bool inside;
    };
    const Case cases[] = {{0, 0, -1, 1, -1, 1, true},       {-1, 1, -1, 1, -1, 1, true},
                          {1, -1, -1, 1, -1, 1, true},      {1.01f, 0, -1, 1, -1, 1, false},
                          {0, -1.01f, -1, 1, -1, 1, false}, {0, 0, 1, -1, -1, 1, false},
                          {0, 0, -1, 1, 1, -1, false},      {nan, 0, -1, 1, -1, 1, false},
                          {0, nan, -1, 1, -1, 1, false},    {0, 0, nan, 1, -1, 1, false}};
    for (const Case& c : cases)
        EXPECT_EQ(deleteManager::inside(c.x, c.y, c.xMin, c.xMax, c.yMin, c.yMax), c.inside)
            << c.x << "," << c.y << " in [" << c.xMin << "," << c.xMax << "]x[" << c.yMin << "," << c.yMax << "]";
}

// The zone from x 6 to 8 and y −4 to −2, and a plank that can be dragged.
const char* kZone = R"(,
  {"id": "xmin", "name": "XMin", "position": [6, 100]}, {"id": "xmax", "name": "XMax", "position": [8, -100]},
  {"id": "ymin", "name": "YMin", "position": [-50, -4]}, {"id": "ymax", "name": "YMax", "position": [50, -2]},
  {"id": "plank", "name": "Plank", "position": [0, 0],
   "components": [{"type": "BoxCollider", "size": [3, 0.5]}, {"type": "DragDrop"},
                  {"type": "deleteManager", "xMIN": "#xmin", "xMAX": "#xmax", "yMIN": "#ymin", "yMAX": "#ymax",
                   "deleteSFX": "click", "deleteVFX": "Effects/Death"}]})";

TEST(DeleteZone, ADraggedElementGoesAsItsPivotEntersBeforeTheRelease_ItsSpriteOverlappingIsNotEnough) {
    PieceGame g(kZone);
    // Grabs the plank at its centre, so its pivot follows the pointer without an offset and the
    // positions below can be read as pivot positions.
    g.press(px(0, 0));
    // The plank is 3 wide, so at 4.6 its right end is at 6.1, past the zone's left edge at 6.
    g.moveTo(px(4.6f, -3));  // its right end overlaps the zone, its pivot does not
    g.frames(1);
    ASSERT_NE(g.host.engine.scene().find("Plank"), nullptr);
    g.moveTo(px(6, -3));  // exactly on the left edge
    g.frames(1);
    // Checked before the release, because the removal must happen during the drag and not on the
    // drop.
    EXPECT_EQ(g.host.engine.scene().find("Plank"), nullptr);
    // The dragged object is gone by now, so letting go must neither fail nor delete a second time;
    // the count of one sound below confirms the latter.
    g.release();
    g.frames(2);
    int deletes = 0;
    for (const auto& s : g.host.audio->record()) deletes += s.clip == "click";
    EXPECT_EQ(deletes, 1);
}

TEST(DeleteZone, AnElementSpawnedInsideGoesInItsFirstFrame_TheZoneIsFixedAtCreation) {
    PieceGame g(kZone);
    // The copy appears at (7, -3), inside x 6 to 8 and y -4 to -2, without being dragged, so the
    // zone is not tied to a drag.
    SceneObject* copy = g.host.engine.scene().spawn(g.object("Plank"), {7, -3, 0});
    ASSERT_NE(copy, nullptr);
    g.object("XMin").transform().setPosition({-100, 0, 0});  // later moves do not widen the zone
    g.frames(2);
    int planks = 0;
    // Compares only the start of the name, so a copy counts even if its name has something added.
    // Destroyed objects are skipped because they may still be in the list.
    for (const auto& o : g.host.engine.scene().objects()) planks += !o->destroyed() && o->name().rfind("Plank", 0) == 0;
    EXPECT_EQ(planks, 1) << "the original outside stays";
}

// The second figure's death: its sound at the fixed 0.7 and its effect where it died.
TEST(SecondFigure, DiesWithItsSoundAtSevenTenthsAndItsEffectWhereItStood) {
    EditorGame g(trigger("Spikes", "DamageThings", 3));
    g.component<GoAndResetPlayerPos>("Switch").ResetPlayerPos();
    g.frames(2);
    g.object("Duplicate").transform().setPosition({3, -3.05f, 0});
    g.frames(3);
    ASSERT_EQ(g.host.engine.scene().find("Duplicate"), nullptr);
    int deaths = 0;
    for (const auto& s : g.host.audio->record())
        if (s.clip == "death") {
            // Counted as well as checked for volume, since a loop over a record without the sound
            // would otherwise pass unnoticed.
            ++deaths;
            EXPECT_FLOAT_EQ(s.volume, 0.7f);
        }
    EXPECT_EQ(deaths, 1);
    const SceneObject* burst = g.host.engine.scene().find("DeathBurst");
    ASSERT_NE(burst, nullptr) << "the death effect";
    // The effect has to appear at the spikes, where the figure was moved, and not at its start at
    // -8. The tolerance allows for a small shift during the frames in between.
    EXPECT_NEAR(burst->transform().position().x, 3, 0.2);
}

// The delete zone's sound plays at the fixed 0.7, and a scene cannot set another.
TEST(DeleteZone, PlaysItsSoundAtSevenTenthsWhichNoSceneSets) {
    PieceGame g(kZone);
    g.press(px(0, 0));
    g.moveTo(px(7, -3));
    g.frames(2);
    ASSERT_EQ(g.host.engine.scene().find("Plank"), nullptr);
    // back() on an empty record is undefined, so this has to stop the test and not merely report.
    ASSERT_FALSE(g.host.audio->record().empty());
    EXPECT_EQ(g.host.audio->record().back().clip, "click");
    EXPECT_FLOAT_EQ(g.host.audio->record().back().volume, 0.7f);
    for (const char* type : {"deleteManager", "duplicatePlayer"}) {
        test::HeadlessGame other;
        // A scene that gives SFXSoundVolume has to fail to load as a whole: a value that was
        // quietly ignored would leave the scene's writer believing it had worked. A new game is
        // made for each type, so one refusal cannot influence the next.
        EXPECT_FALSE(other.loadText(std::string(R"({"name": "s", "objects": [{"name": "E", "components": [{"type": ")") +
                                    type + R"(", "SFXSoundVolume": 0.2}]}]})"))
            << type << ": the volume is the game's, not the scene's";
    }
}

}  // namespace
