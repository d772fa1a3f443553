/*
 * Runs a spinning piece for two seconds at three frame rates and expects the same turn from each.
 */
#include "pieces/rotating.h"

#include "pieces/piece_game.h"

using pieces_test::PieceGame;

namespace {

TEST(Rotating, SpinsAtItsRateWhateverTheFrameRateAndNegativeIsClockwise) {
    for (float speed : {90.0f, -45.0f}) {
        for (double dt : {1.0 / 30, 1.0 / 60, 1.0 / 144}) {
            PieceGame g(R"(, {"name": "Saw", "rotation": 10, "components": [{"type": "Rotating", "speed": )" +
                        std::to_string(speed) + "}]}");
            // Read after the frame that the fixture's constructor runs, so that frame's turn is
            // not counted.
            const float before = g.object("Saw").transform().rotation();
            // Two seconds are 60, 120 or 288 frames.
            const int n = static_cast<int>(std::lround(2.0 / dt));
            for (int i = 0; i < n; ++i) g.host.frame(dt);
            EXPECT_NEAR(g.object("Saw").transform().rotation() - before, 2 * speed, 0.01) << speed << " at " << dt;
        }
    }
}

}  // namespace
