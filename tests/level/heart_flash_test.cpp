/*
 * Takes a heart from a walker and follows the hit for some frames: one sound, then a tint on the
 * walker's sprite and on the emptied heart, and later plain white again. The scene is a JSON
 * fragment run by MovingGame.
 */
#include <gtest/gtest.h>

#include "level/health.h"
#include "pieces/moving_game.h"
#include "render/sprite_renderer.h"
#include "ui/image.h"

using namespace sw;
using stepwise::Health;

namespace {

// HeartFlash finds both its Health and its picture on the walker itself. The hearts are listed in
// order, so going from 3 to 2 empties H2.
const char* kWalkerWithHearts = R"(
  {"id": "walker", "name": "Walker", "tag": "Player", "layer": "Player", "components": [
     {"type": "BoxCollider", "size": [0.5, 0.9]},
     {"type": "SpriteRenderer", "sprite": "walker_idle.svg"},
     {"type": "Health", "health": 3, "numOfHearts": 3, "hearts": ["#h0", "#h1", "#h2"],
      "fullHeart": "heart_full.svg", "emptyHeart": "heart_empty.svg"},
     {"type": "HeartFlash", "health": "#walker", "picture": "#walker", "hurtSFX": "hurt"}]},
  {"id": "h0", "name": "H0", "components": [{"type": "Image"}]},
  {"id": "h1", "name": "H1", "components": [{"type": "Image"}]},
  {"id": "h2", "name": "H2", "components": [{"type": "Image"}]})";

TEST(HeartFlash, ALostHeartIsHeardAndTheWalkerAndThatHeartBlink) {
    test::MovingGame g(kWalkerWithHearts);
    g.frames(2);
    EXPECT_EQ(g.sounds("hurt"), 0) << "nothing at start";
    g.get<Health>("Walker").TakeDamage(1);
    g.frames(1);
    EXPECT_EQ(g.sounds("hurt"), 1);
    const Color white{1, 1, 1, 1};
    EXPECT_NE(g.get<SpriteRenderer>("Walker").color, white);
    EXPECT_NE(g.get<UiImage>("H2").color, white) << "the heart just emptied";
    EXPECT_EQ(g.get<UiImage>("H1").color, white);
    bool litAgain = false;
    for (int i = 0; i < 10; ++i) {
        g.frames(1);
        // One frame has run already, so i > 5 looks at frames 8 to 11 after the hit.
        litAgain = litAgain || (i > 5 && g.get<SpriteRenderer>("Walker").color != white);
    }
    EXPECT_TRUE(litAgain) << "it blinks, not one long tint";
    g.frames(30);
    EXPECT_EQ(g.get<SpriteRenderer>("Walker").color, white);
    EXPECT_EQ(g.get<UiImage>("H2").color, white);
    g.get<Health>("Walker").GiveHealth();
    // Long enough for a whole flash, had the gain started one.
    g.frames(40);
    EXPECT_EQ(g.sounds("hurt"), 1) << "lives given back are no hit";
}

}  // namespace
