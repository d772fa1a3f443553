#include <gtest/gtest.h>

#include <string>

#include "anim/animator.h"
#include "game/tags.h"
#include "game/walker.h"
#include "level/health.h"
#include "physics/collider.h"
#include "physics/rigid_body.h"
#include "scene/reflection.h"
#include "support/headless.h"

using namespace sw;
using stepwise::Health;
using stepwise::Walker;

namespace {

// The three walkers: what each one carries beside the shared fields.
std::string walkerFields(const std::string& type) {
    std::string common = R"("speed": 2.5, "anim": "#walker/Animator", "groundCheck": "#feet", "checkRadius": 0.1,
        "whatIsGround": ["Ground"], "jumpForce": 7, "startPosition": "#start", "jumpSFX": "jump",
        "winningSFX": "win", "onClickSFX": "click", "winningVFX": "Effects/Win", "jumpEffect": "Effects/Jump")";
    if (type == "Player")
        return common + R"(, "onReachDestUI": "#done", "releaseDateUI": "#last", "deathSFX": "death",
            "emojiSFX": "pickup", "EmojiVFX": "Effects/Pickup", "deathVFX": "Effects/Death", "bloodStain": "Effects/BloodStain")";
    if (type == "PlayerAtLevel2")
        return common + R"(, "onReachDestUI": "#done", "deathSFX": "death", "deathVFX": "Effects/Death",
            "bloodStain": "Effects/BloodStain")";
    return common;  // PlayerATCreate
}

// Ground, the walker of the given type standing on it, the level's hearts, and one trigger far
// off with the row's tag: the rules are called with it directly, so each row sets exactly the
// state it names.
std::string rulesScene(const std::string& type, const std::string& tag) {
    return R"({"name": "Rules", "objects": [
      {"id": "cam", "name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
      {"id": "ground", "name": "Ground", "layer": "Ground", "position": [0, -4],
       "components": [{"type": "BoxCollider", "size": [40, 1]}]},
      {"id": "start", "name": "Start", "position": [-8, -3.05]},
      {"id": "walker", "name": "Walker", "tag": "Player", "layer": "Player", "position": [-8, -3.05],
       "components": [{"type": "RigidBody", "bodyType": "dynamic", "fixedRotation": true},
                      {"type": "BoxCollider", "size": [0.5, 0.9]},
                      {"type": "Animator", "controller": "Walker"},
                      {"type": ")" + type + R"(", )" + walkerFields(type) + R"(}],
       "children": [{"id": "feet", "name": "Feet", "position": [0, -0.45]}]},
      {"id": "hearts", "name": "Hearts", "components": [{"type": "Health", "health": 3, "numOfHearts": 3,
        "popup": "#life", "deathPopUp": "#death"}]},
      {"id": "done", "name": "Done", "active": false},
      {"id": "last", "name": "Last", "active": false},
      {"id": "life", "name": "LifePopUp", "active": false},
      {"id": "death", "name": "DeathPopUp", "active": false},
      {"name": "Thing", "tag": ")" + tag + R"(", "position": [8, 0],
       "components": [{"type": "BoxCollider", "size": [0.5, 0.5], "isTrigger": true}]}]})";
}

struct RulesGame : test::HeadlessGame {
    RulesGame(const std::string& type, const std::string& tag) {
        EXPECT_TRUE(loadText(rulesScene(type, tag)));
        frames(30);  // standing on the ground
    }
    SceneObject* find(const std::string& path) { return host.engine.scene().find(path); }
    Walker& walker() { return *find("Walker")->getComponent<Walker>(); }
    void call(const char* operation) {
        Component* c = find("Walker")->componentByType(type());
        ASSERT_TRUE(c && TypeRegistry::call(*c, operation, {}));
    }
    std::string type() {
        for (const auto& c : find("Walker")->components())
            if (dynamic_cast<Walker*>(c.get())) return c->typeName();
        return "";
    }
    int sounds(const std::string& clip) {
        int n = 0;
        for (const auto& s : host.audio->record()) n += s.clip == clip;
        return n;
    }
    int named(const std::string& name) {
        int n = 0;
        for (const auto& o : host.engine.scene().objects()) n += !o->destroyed() && o->name() == name;
        return n;
    }
};

enum class Turn { none, towardsMinusX, towardsPlusX };

struct Contact {
    const char* walker;
    const char* tag;
    bool go = true;        // go pressed before the contact
    bool grounded = true;  // the last ground test found ground
    // What the contact does:
    bool jumps = false;
    Turn turn = Turn::none;
    bool removed = false;
    bool wins = false;   // the winning sound and effect
    bool dies = false;   // the death sound
    bool hearts = false; // the level's hearts emptied
    bool pickUp = false;
};

std::string rowName(const ::testing::TestParamInfo<Contact>& info) {
    std::string n = std::string(info.param.walker) + "_" + info.param.tag + (info.param.go ? "" : "_beforeGo") +
                    (info.param.grounded ? "" : "_inTheAir");
    return n;
}

class WalkerContacts : public ::testing::TestWithParam<Contact> {};

TEST_P(WalkerContacts, DoWhatTheirWalkerSaysAndNothingElse) {
    const Contact& c = GetParam();
    RulesGame g(c.walker, c.tag);
    ASSERT_EQ(g.type(), c.walker);
    if (c.go) g.call("SetGoOnClick");
    Walker& w = g.walker();
    w.isGrounded = c.grounded;
    RigidBody* body = g.find("Walker")->getComponent<RigidBody>();
    body->setVelocity({3, -1});
    const float scaleX = g.find("Walker")->transform().localScale().x;
    const bool direction = w.moveLeft;
    const int dust = g.named("JumpDust");

    g.walker().onTriggerEnter(*g.find("Thing")->getComponent<Collider>());

    const Vec2 v = body->velocity();
    if (c.jumps) {
        EXPECT_EQ(v.x, 0) << "a jump drops the sideways speed";
        EXPECT_EQ(v.y, 7) << "a jump sets the upward speed";
        EXPECT_EQ(g.sounds("jump"), 1);
        EXPECT_EQ(g.named("JumpDust"), dust + 1);
    } else {
        EXPECT_EQ(v.x, 3);
        EXPECT_EQ(v.y, -1);
        EXPECT_EQ(g.sounds("jump"), 0);
    }
    const bool turned = c.turn != Turn::none;
    EXPECT_EQ(w.moveLeft, turned ? c.turn == Turn::towardsPlusX : direction);
    EXPECT_EQ(g.find("Walker")->transform().localScale().x, turned ? -scaleX : scaleX);
    EXPECT_EQ(g.find("Walker")->destroyPending(), c.removed);
    EXPECT_EQ(g.sounds("win"), c.wins ? 1 : 0);
    EXPECT_EQ(g.named("WinConfetti"), c.wins ? 1 : 0) << "the winning effect";
    EXPECT_EQ(g.sounds("death"), c.dies ? 1 : 0);
    EXPECT_EQ(g.named("DeathBurst"), c.dies ? 1 : 0) << "the death effect";
    EXPECT_EQ(g.host.engine.scene().findFirst<Health>()->health, c.hearts ? 0 : 3);
    EXPECT_EQ(g.find("DeathPopUp")->activeSelf(), c.hearts);
    EXPECT_EQ(g.sounds("pickup"), c.pickUp ? 1 : 0);
}

constexpr Turn kMinus = Turn::towardsMinusX, kPlus = Turn::towardsPlusX;

// Shared rules first, each walker's own after; a walker's row for a tag it ignores says so.
INSTANTIATE_TEST_SUITE_P(
    Table, WalkerContacts,
    ::testing::Values(
        // The jump arrow: on the ground, after go, for all three.
        Contact{"Player", "UpArrow", true, true, true}, Contact{"PlayerAtLevel2", "UpArrow", true, true, true},
        Contact{"PlayerATCreate", "UpArrow", true, true, true}, Contact{"Player", "UpArrow", true, false},
        Contact{"PlayerAtLevel2", "UpArrow", true, false}, Contact{"PlayerATCreate", "UpArrow", true, false},
        Contact{"Player", "UpArrow", false, true}, Contact{"PlayerAtLevel2", "UpArrow", false, true},
        Contact{"PlayerATCreate", "UpArrow", false, true},
        // The left arrow, after go only; the right arrow turns only the level walker back.
        Contact{"Player", "LeftArrow", true, true, false, kMinus},
        Contact{"PlayerAtLevel2", "LeftArrow", true, true, false, kMinus},
        Contact{"PlayerATCreate", "LeftArrow", true, true, false, kMinus}, Contact{"Player", "LeftArrow", false},
        Contact{"PlayerAtLevel2", "LeftArrow", false}, Contact{"PlayerATCreate", "LeftArrow", false},
        Contact{"Player", "RightArrow", true, true, false, kPlus}, Contact{"Player", "RightArrow", false},
        Contact{"PlayerAtLevel2", "RightArrow"}, Contact{"PlayerATCreate", "RightArrow"},
        // The exit: the winning sound and effect and the walker gone, even before go.
        Contact{"Player", "ExitGround", true, true, false, Turn::none, true, true},
        Contact{"Player", "ExitGround", false, true, false, Turn::none, true, true},
        Contact{"PlayerAtLevel2", "ExitGround", true, true, false, Turn::none, true, true},
        Contact{"PlayerATCreate", "ExitGround", true, true, false, Turn::none, true, true},
        Contact{"Player", "ExitGroundAtLastLevel", true, true, false, Turn::none, true, true},
        Contact{"PlayerAtLevel2", "ExitGroundAtLastLevel"}, Contact{"PlayerATCreate", "ExitGroundAtLastLevel"},
        // Hazards: the level walker loses its hearts, the timed one only dies, the editor's neither.
        Contact{"Player", "DamageThings", true, true, false, Turn::none, true, false, true, true},
        Contact{"PlayerAtLevel2", "DamageThings", true, true, false, Turn::none, true, false, true, false},
        Contact{"PlayerATCreate", "DamageThings"},
        Contact{"Player", "HitBox", true, true, false, Turn::none, false, false, true, true},
        Contact{"PlayerAtLevel2", "HitBox"}, Contact{"PlayerATCreate", "HitBox"},
        // The reward: only the level walker picks it up.
        Contact{"Player", "Emoji", true, true, false, Turn::none, false, false, false, false, true},
        Contact{"PlayerAtLevel2", "Emoji"}, Contact{"PlayerATCreate", "Emoji"},
        Contact{"Player", "Untagged"}, Contact{"PlayerAtLevel2", "Untagged"}, Contact{"PlayerATCreate", "Untagged"}),
    rowName);

class WalkerGoAndReset : public ::testing::TestWithParam<const char*> {};

// Go starts the walk towards +x with "IsWalking" on; reset brings the walker back to its
// marker, facing +x, with "IsWalking" off, whichever walker it is.
TEST_P(WalkerGoAndReset, ResetStopsTheWalkAndTheWalkingPicture) {
    RulesGame g(GetParam(), "Untagged");
    auto& anim = *g.find("Walker")->getComponent<Animator>();
    const float x0 = g.find("Walker")->transform().position().x;
    g.call("SetGoOnClick");
    g.frames(30);
    EXPECT_TRUE(g.walker().setGo);
    EXPECT_TRUE(anim.getBool("IsWalking"));
    EXPECT_NEAR(g.find("Walker")->transform().position().x - x0, 2.5 * 0.5, 0.05) << "half a second at speed 2.5";
    g.walker().moveLeft = false;
    g.call("ResetPlayerPos");
    EXPECT_FALSE(anim.getBool("IsWalking"));
    EXPECT_FALSE(g.walker().setGo);
    EXPECT_FALSE(g.walker().setAfterClick);
    EXPECT_TRUE(g.walker().moveLeft);
    EXPECT_NEAR(g.find("Walker")->transform().position().x, -8, 1e-4);
    EXPECT_EQ(g.sounds("click"), 2);
}

INSTANTIATE_TEST_SUITE_P(Walkers, WalkerGoAndReset, ::testing::Values("Player", "PlayerAtLevel2", "PlayerATCreate"));

// Every tag the rules test is one a scene may give: declared in the project.
TEST(Tags, TheRulesTestOnlyTagsTheProjectDeclares) {
    test::HeadlessGame g;
    namespace t = stepwise::tags;
    for (const char* tag : {t::kExitGround, t::kExitGroundAtLastLevel, t::kEmoji, t::kHitBox, t::kUpArrow, t::kLeftArrow,
                            t::kRightArrow, t::kDamageThings, t::kPlayer, t::kDraggable})
        EXPECT_TRUE(g.host.project.tags.count(tag)) << tag;
}

}  // namespace
