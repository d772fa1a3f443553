/*
 * Checks how the walker moves, turns, jumps, dies and leaves, and how Health counts and shows
 * hearts, on a small scene built from JSON text. A walking test adds its triggers to that scene,
 * loads it into a WalkerGame, calls go and steps frames up to the moment it looks at. Those frame
 * counts follow from the geometry: at speed 2.5 and 60 frames a second the walker covers about
 * 0.042 a frame from x -8, so changing a position, a size or the speed shifts them. The heart
 * tests set the counts by hand and need no walking.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "anim/animator.h"
#include "level/health.h"
#include "level/player.h"
#include "physics/collider.h"
#include "physics/rigid_body.h"
#include "prefs/prefs_store.h"
#include "scene/reflection.h"
#include "support/headless.h"
#include "ui/image.h"

using namespace sw;
using stepwise::Health;
using stepwise::Player;

namespace {

// A flat strip of ground, the walker with its feet and hearts, and tagged triggers placed
// along its way by each test.
std::string walkerScene(const std::string& extraObjects, const std::string& playerExtra = "") {
    // The ground's top is at -4 + 0.5 = -3.5, and the walker, 0.9 high with its centre at -3.05,
    // has its underside and feet at that same height. Both extra strings are spliced in after an
    // element, so a non-empty one must begin with a comma.
    return R"({"name": "Walk", "objects": [
      {"id": "cam", "name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
       "components": [{"type": "Camera"}]},
      {"id": "ground", "name": "Ground", "layer": "Ground", "position": [0, -4],
       "components": [{"type": "BoxCollider", "size": [40, 1]}]},
      {"id": "start", "name": "Start", "position": [-8, -3.05]},
      {"id": "walker", "name": "Walker", "tag": "Player", "layer": "Player", "position": [-8, -3.05],
       "components": [{"type": "RigidBody", "bodyType": "dynamic", "fixedRotation": true},
                      {"type": "BoxCollider", "size": [0.5, 0.9]},
                      {"type": "Animator", "controller": "Walker"},
                      {"type": "Player", "speed": 2.5, "anim": "#walker/Animator", "groundCheck": "#feet", "checkRadius": 0.1,
                       "whatIsGround": ["Ground"], "jumpForce": 7, "startPosition": "#start",
                       "onReachDestUI": "#done", "releaseDateUI": "#last", "jumpSFX": "jump",
                       "winningSFX": "win", "deathSFX": "death", "onClickSFX": "click", "emojiSFX": "pickup",
                       "deathVFX": "Effects/Death", "bloodStain": "Effects/BloodStain",
                       "winningVFX": "Effects/Win", "jumpEffect": "Effects/Jump")" + playerExtra + R"(},
                      {"type": "Health", "health": 3, "numOfHearts": 3, "popup": "#life", "deathPopUp": "#death"}],
       "children": [{"id": "feet", "name": "Feet", "position": [0, -0.45]}]},
      {"id": "done", "name": "Done", "active": false},
      {"id": "last", "name": "Last", "active": false},
      {"id": "life", "name": "LifePopUp", "active": false},
      {"id": "death", "name": "DeathPopUp", "active": false})" + extraObjects + "]}";
}

// Contact starts when the centres are 0.3 + 0.25 = 0.55 apart, half of each box's width: a trigger
// at x -6 is touched with the walker at -6.55, some 35 frames after go. The default y is the
// walker's own height on the ground.
std::string trigger(const std::string& name, const std::string& tag, float x, float y = -3.05f) {
    std::string s = R"(, {"name": ")";
    s.append(name).append(R"(", "tag": ")").append(tag).append(R"(", "position": [)");
    s.append(std::to_string(x)).append(", ").append(std::to_string(y));
    s.append(R"(], "components": [{"type": "BoxCollider", "size": [0.6, 0.8], "isTrigger": true}]})");
    return s;
}

struct WalkerGame : test::HeadlessGame {
    explicit WalkerGame(const std::string& text) {
        EXPECT_TRUE(loadText(text)) << log();
        frames(30);  // settle on the ground
    }
    std::string log() const {
        std::string s;
        for (const auto& e : host.log.entries()) s += e.text + "\n";
        return s;
    }
    // Null once the walker has been destroyed, which tests use to see it gone; player() must not
    // be called after that.
    SceneObject* walker() { return host.engine.scene().find("Walker"); }
    Player& player() { return *walker()->getComponent<Player>(); }
    // In this scene Health sits on the walker itself, so it cannot be reached here once the walker
    // is gone.
    Health& health() { return *host.engine.scene().findFirst<Health>(); }
    bool active(const std::string& path) { return host.engine.scene().find(path)->activeSelf(); }
    int sounds(const std::string& clip) {
        int n = 0;
        for (const auto& s : host.audio->record()) n += s.clip == clip;
        return n;
    }
};

TEST(Walker, WaitsBeforeGoAndThenWalksAtItsSpeedWhateverTheFrameRate) {
    for (double dt : {1.0 / 60, 1.0 / 30, 1.0 / 144}) {
        WalkerGame g(walkerScene(""));
        const float x0 = g.walker()->transform().position().x;
        for (int i = 0; i < 30; ++i) g.host.frame(dt);
        EXPECT_NEAR(g.walker()->transform().position().x, x0, 1e-3) << "no walking before go";
        g.player().SetGoOnClick();
        // Two seconds are 120, 60 and 288 frames for the three steps, and each comes to 2.5 * 2 =
        // 5 units.
        const int n = static_cast<int>(std::lround(2.0 / dt));
        for (int i = 0; i < n; ++i) g.host.frame(dt);
        EXPECT_NEAR(g.walker()->transform().position().x - x0, 2.5 * n * dt, 0.02) << "dt " << dt;
        EXPECT_TRUE(g.player().isGrounded);
        EXPECT_EQ(g.sounds("click"), 1);
    }
}

TEST(Walker, ArrowsNeedGoAndEachContactMirrorsOnceMore) {
    // Before go: nothing changes on an arrow.
    {
        WalkerGame g(walkerScene(trigger("Left", "LeftArrow", -8)));
        // moveLeft is true while the walker heads towards +x and turns false at a left arrow.
        EXPECT_TRUE(g.player().moveLeft);
        EXPECT_EQ(g.walker()->transform().localScale().x, 1);
    }
    // Two "RightArrow" contacts: walking towards +x, mirrored twice.
    WalkerGame g(walkerScene(trigger("R1", "RightArrow", -6) + trigger("R2", "RightArrow", -4)));
    // The arrows are touched at x -6.55 and -4.55, about 35 and 83 frames after go, so the looks
    // at 60 and 120 frames fall after one and after both.
    g.player().SetGoOnClick();
    g.frames(60);
    EXPECT_EQ(g.walker()->transform().localScale().x, -1);
    g.frames(60);
    EXPECT_EQ(g.walker()->transform().localScale().x, 1);
    EXPECT_TRUE(g.player().moveLeft);
}

TEST(Walker, ResetAfterALeftArrowKeepsThePictureMirroredAndTheVelocity) {
    WalkerGame g(walkerScene(trigger("Left", "LeftArrow", -6)));
    g.player().SetGoOnClick();
    g.frames(80);
    EXPECT_FALSE(g.player().moveLeft);
    const float xTurned = g.walker()->transform().position().x;
    g.frames(20);
    EXPECT_LT(g.walker()->transform().position().x, xTurned) << "walks towards -x";
    auto* body = g.walker()->getComponent<RigidBody>();
    // An upward speed put in by hand, to show that the reset leaves it as it is. The reset also
    // leaves the scale at -1 while the direction goes back to +x, so the next walk to the right is
    // made with the mirrored picture.
    body->setVelocity({0, 3});
    g.player().ResetPlayerPos();
    EXPECT_EQ(g.walker()->transform().position().x, -8);
    EXPECT_EQ(g.walker()->transform().localScale().x, -1);
    EXPECT_EQ(body->velocity().y, 3);
    EXPECT_FALSE(g.player().setGo);
    g.frames(1);
    g.player().SetGoOnClick();
    g.frames(10);
    EXPECT_GT(g.walker()->transform().position().x, -8);
}

TEST(Walker, UpArrowJumpsOnlyAfterGoAndOnlyOnTheGround) {
    WalkerGame before(walkerScene(trigger("Up", "UpArrow", -8)));
    before.frames(10);
    EXPECT_EQ(before.sounds("jump"), 0);

    WalkerGame g(walkerScene(trigger("Up", "UpArrow", -6.5f)));
    g.player().SetGoOnClick();
    g.frames(30);
    EXPECT_EQ(g.sounds("jump"), 1);
    EXPECT_GT(g.walker()->transform().position().y, -2.5f) << "in the air";
}

TEST(Walker, AnUpArrowTouchedInTheAirDoesNothing) {
    // The first arrow lifts the walker; the second stands in its path through the air.
    WalkerGame g(walkerScene(trigger("Up", "UpArrow", -6.5f) + trigger("UpHigh", "UpArrow", -5.0f, -1.2f)));
    g.player().SetGoOnClick();
    // The high arrow reaches down to -1.2 - 0.4 = -1.6. Recording the highest centre proves that
    // the walker got up to it; otherwise a jump that missed the arrow would also give a single
    // sound.
    float top = -10;
    for (int i = 0; i < 90; ++i) {
        g.frames(1);
        top = std::max(top, g.walker()->transform().position().y);
    }
    EXPECT_GT(top, -1.6f) << "the walker passes through the high arrow";
    EXPECT_EQ(g.sounds("jump"), 1);
}

TEST(Walker, AJumpSetsTheSpeedToStraightUpRatherThanAddingToIt) {
    WalkerGame g(walkerScene(""));
    auto* body = g.walker()->getComponent<RigidBody>();
    // Both parts of this speed must be replaced: adding the jump to it would give 1.5 and 10
    // instead of 0 and 7.
    body->setVelocity({1.5f, 3});
    g.player().Jump();
    EXPECT_EQ(body->velocity().y, 3) << "no jump before go";
    EXPECT_EQ(g.sounds("jump"), 0);
    g.player().SetGoOnClick();
    g.player().Jump();
    EXPECT_EQ(body->velocity().x, 0);
    EXPECT_EQ(body->velocity().y, 7);
    EXPECT_EQ(g.sounds("jump"), 1);
}

TEST(Walker, IsWalkingIsWrittenOnlyByTheRightwardStepAndTheReset) {
    WalkerGame g(walkerScene(trigger("Left", "LeftArrow", -6)));
    Animator& anim = *g.walker()->getComponent<Animator>();
    EXPECT_FALSE(anim.getBool("IsWalking"));
    g.player().SetGoOnClick();
    g.frames(1);
    EXPECT_TRUE(anim.getBool("IsWalking")) << "from the first walking frame";
    g.frames(80);
    ASSERT_FALSE(g.player().moveLeft);
    EXPECT_TRUE(anim.getBool("IsWalking"));
    // Set by hand to the opposite of what a rightward step writes, so a leftward step that wrote
    // it too would show.
    anim.setBool("IsWalking", false);
    g.frames(5);
    EXPECT_FALSE(anim.getBool("IsWalking")) << "the leftward step leaves it alone";
    anim.setBool("IsWalking", true);
    g.player().ResetPlayerPos();
    EXPECT_FALSE(anim.getBool("IsWalking"));
}

TEST(Walker, ARewardPlaysItsPickUpEveryTimeItIsEnteredAndStays) {
    // The reward is in reach from x -7.05 to -5.95 and the arrow turns the walker at -5.55, so it
    // has left the reward before it comes back and the return counts as a new entry.
    WalkerGame g(walkerScene(trigger("Reward", "Emoji", -6.5f) + trigger("Left", "LeftArrow", -5)));
    g.player().SetGoOnClick();
    g.frames(60);
    EXPECT_EQ(g.sounds("pickup"), 1);
    g.frames(90);
    EXPECT_EQ(g.sounds("pickup"), 2) << "walked back through it after the arrow";
    EXPECT_NE(g.host.engine.scene().find("Reward"), nullptr);
    EXPECT_NE(g.walker(), nullptr);
}

TEST(Walker, SetCircleHolderFalseHidesTheIndicator) {
    WalkerGame g(walkerScene(R"(, {"id": "circle", "name": "CircleHolder"})", R"(, "circleHolder": "#circle")"));
    ASSERT_TRUE(g.active("CircleHolder"));
    std::string error;
    ASSERT_TRUE(TypeRegistry::call(g.player(), "SetCircleHolderFalse", {}, &error)) << error;
    EXPECT_FALSE(g.active("CircleHolder"));
    EXPECT_TRUE(g.walker()->activeSelf());
}

TEST(Walker, HitBoxEmptiesTheLivesButTheWalkerWalksOnToTheExit) {
    WalkerGame g(walkerScene(trigger("Saw", "HitBox", -6) + trigger("Exit", "ExitGround", -3)));
    g.player().SetGoOnClick();
    // The saw is touched after about 35 frames and the exit after about 107: frame 70 lies between
    // them, and frame 160 after both.
    g.frames(70);
    EXPECT_EQ(g.health().health, 0);
    EXPECT_TRUE(g.active("DeathPopUp"));
    ASSERT_NE(g.walker(), nullptr);
    EXPECT_EQ(g.sounds("death"), 1);
    g.frames(90);
    EXPECT_EQ(g.walker(), nullptr);
    EXPECT_TRUE(g.active("Done"));
    EXPECT_EQ(g.sounds("win"), 1);
}

TEST(Walker, DamageThingsKillsAndTheHealthCallsAfterItStillRun) {
    WalkerGame g(walkerScene(trigger("Spikes", "DamageThings", -7)));
    g.player().SetGoOnClick();
    g.frames(40);
    EXPECT_EQ(g.walker(), nullptr);
    // The pop-up is opened by the Health on the very walker that this contact removes, so it shows
    // that the hearts were still emptied.
    EXPECT_TRUE(g.active("DeathPopUp"));
    EXPECT_EQ(g.sounds("death"), 1);
    EXPECT_NE(g.host.engine.scene().find("BloodStain"), nullptr);
}

TEST(Walker, LastLevelExitShowsItsPanelAndWritesNoProgress) {
    WalkerGame g(walkerScene(trigger("Exit", "ExitGroundAtLastLevel", -7)));
    g.player().SetGoOnClick();
    g.frames(40);
    EXPECT_TRUE(g.active("Last"));
    EXPECT_FALSE(g.active("Done"));
    EXPECT_FALSE(g.host.prefs->hasKey("levelsUnlocked"));
}

// numOfHearts decides how many slots are visible and health how many of those are full: 2 of 3
// hearts in 5 slots gives two full, one empty and two hidden.
struct Hearts {
    int health, numOfHearts, slots;
    const char* expect;  // per slot: F full, E empty, - hidden
};

class HeartRow : public ::testing::TestWithParam<Hearts> {};

TEST_P(HeartRow, ShowsFullEmptyAndHiddenSlots) {
    const Hearts c = GetParam();
    std::string slots;
    for (int i = 0; i < c.slots; ++i) {
        const std::string n = std::to_string(i);
        slots.append(R"(, {"name": "H)").append(n).append(R"(", "components": [{"type": "Image"}]})");
    }
    WalkerGame g(walkerScene(slots, ""));
    Health& h = g.health();
    for (int i = 0; i < c.slots; ++i) {
        std::string name = "H";
        name.append(std::to_string(i));
        // The slots are hooked up after loading, as the images exist only then; the next frame
        // makes Health paint them.
        h.hearts.push_back(Ref<UiImage>(g.host.engine.scene().find(name)->getComponent<UiImage>()));
    }
    h.fullHeart = {"heart_full.svg"};
    h.emptyHeart = {"heart_empty.svg"};
    h.health = c.health;
    h.numOfHearts = c.numOfHearts;
    g.frames(1);
    std::string seen;
    // Any sprite other than the full one counts as empty, and a disabled slot as hidden whatever
    // it carries.
    for (auto& slot : h.hearts)
        seen += !slot->enabled() ? '-' : slot->sprite.file == "heart_full.svg" ? 'F' : 'E';
    EXPECT_EQ(seen, c.expect);
    EXPECT_LE(h.health, h.numOfHearts);
}

// The edge rows: health below zero paints like zero, health above numOfHearts is cut to it, zero
// hearts hide the whole row, and more hearts than slots fill just the slots there are.
INSTANTIATE_TEST_SUITE_P(Table, HeartRow,
                         ::testing::Values(Hearts{3, 3, 3, "FFF"}, Hearts{2, 3, 5, "FFE--"}, Hearts{0, 3, 3, "EEE"},
                                           Hearts{-1, 3, 3, "EEE"}, Hearts{5, 3, 3, "FFF"}, Hearts{2, 0, 3, "---"},
                                           Hearts{3, 5, 2, "FF"}));

struct Damage {
    int health, damage, after;
    bool popup;
};

class TakeDamage : public ::testing::TestWithParam<Damage> {};

TEST_P(TakeDamage, OpensTheLifePopUpOnlyOnTheExactStepToZero) {
    WalkerGame g(walkerScene(""));
    Health& h = g.health();
    h.health = GetParam().health;
    // No frame runs after the hit, so the pop-up must open within the call itself. 1 - 2 = -1
    // steps over zero and opens nothing, as does 0 - 1, which starts from zero.
    h.TakeDamage(GetParam().damage);
    EXPECT_EQ(h.health, GetParam().after);
    EXPECT_EQ(g.active("LifePopUp"), GetParam().popup);
}

// 0 - INT_MIN would be one more than INT_MAX, and -5 - INT_MAX four less than INT_MIN; both are
// held at the limit.
INSTANTIATE_TEST_SUITE_P(Table, TakeDamage,
                         ::testing::Values(Damage{1, 1, 0, true}, Damage{0, 1, -1, false}, Damage{1, 2, -1, false},
                                           Damage{3, 3, 0, true}, Damage{3, 1, 2, false},
                                           // The ends of an int hold instead of wrapping round.
                                           Damage{0, INT_MIN, INT_MAX, false}, Damage{-5, INT_MAX, INT_MIN, false}));

TEST(Health, GiveHealthIsTrimmedAtTheNextFrame) {
    WalkerGame g(walkerScene(""));
    Health& h = g.health();
    // GiveHealth adds 3 here without looking at the cap, so 2 reads 5 until the next frame cuts it
    // to numOfHearts; from -1 it gives 2, already below the cap.
    h.health = 2;
    h.GiveHealth();
    EXPECT_EQ(h.health, 5);
    g.frames(1);
    EXPECT_EQ(h.health, 3);
    h.health = -1;
    h.GiveHealth();
    EXPECT_EQ(h.health, 2);
}

}  // namespace
