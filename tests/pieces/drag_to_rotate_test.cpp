/*
 * Checks turning a piece by dragging across the screen, and the switch between turning and
 * dragging. A turn needs the rotate flag, a press that marks the starting pixel, and then held
 * frames whose pixel movement becomes degrees. The signs depend on where the pointer is relative
 * to the piece's centre, so one drag can turn two pieces opposite ways. RotateAndDrag sets this
 * flag and the one of DragDrop to opposite values.
 */
#include "pieces/drag_to_rotate.h"

#include "pieces/drag_drop.h"
#include "pieces/piece_game.h"
#include "pieces/rotate_and_drag.h"

using pieces_test::PieceGame;
using pieces_test::px;
using stepwise::DragDrop;
using stepwise::DragToRotate;
using stepwise::RotateAndDrag;

namespace {

// A ramp at the centre of the screen (pixel 960, 540) and a second one at world (4, -3).
const char* kRamps = R"(,
  {"name": "Ramp", "components": [{"type": "BoxCollider", "size": [3, 0.4]}, {"type": "DragToRotate"}]},
  {"name": "Far", "position": [4, -3], "components": [{"type": "DragToRotate"}]},
  {"name": "Plank", "position": [-5, 2], "components": [{"type": "BoxCollider", "size": [2, 0.4]}, {"type": "DragDrop"}]},
  {"name": "Plank2", "position": [-5, -2], "components": [{"type": "BoxCollider", "size": [2, 0.4]}, {"type": "DragDrop"}]},
  {"name": "Switch", "components": [{"type": "RotateAndDrag"}]})";

float rotationOf(PieceGame& g, const char* name) { return g.object(name).transform().rotation(); }

struct Turn {
    const char* where;
    sw::Vec2 from, to;  // pixels: the press, then one held frame
    float degrees;      // the ramp's turn, counter-clockwise positive
};

class DragToRotateSigns : public ::testing::TestWithParam<Turn> {};

// One pixel is one degree, and the two axes add up. Moving right is positive below the centre and
// negative level with it or above; moving up is positive right of the centre or in line with it
// and negative to the left. So 10 right and 10 up give 10 + 10 = 20 at the bottom right and 10 -
// 10 = 0 at the bottom left.
TEST_P(DragToRotateSigns, TheRampTurnsLikeAWheelPushedAtThePointer) {
    const Turn t = GetParam();
    PieceGame g(kRamps);
    g.component<DragToRotate>("Ramp").Rotate();
    g.press(t.from);
    EXPECT_EQ(rotationOf(g, "Ramp"), 0) << "never in the frame of the press";
    g.moveTo(t.to);
    EXPECT_NEAR(rotationOf(g, "Ramp"), t.degrees, 1e-3) << t.where;
    g.release();
    g.moveTo({0, 0});
    EXPECT_NEAR(rotationOf(g, "Ramp"), t.degrees, 1e-3) << "released: no more turning";
}

INSTANTIATE_TEST_SUITE_P(
    Table, DragToRotateSigns,
    ::testing::Values(
        Turn{"below, right", {900, 400}, {910, 400}, 10}, Turn{"below, left", {900, 400}, {890, 400}, -10},
        Turn{"above, right", {900, 700}, {910, 700}, -10},
        Turn{"level with the centre, right", {900, 540}, {910, 540}, -10},
        Turn{"right of it, up", {1100, 600}, {1100, 610}, 10}, Turn{"left of it, up", {800, 600}, {800, 610}, -10},
        Turn{"left of it, down", {800, 600}, {800, 590}, 10}, Turn{"straight above, up", {960, 700}, {960, 710}, 10},
        Turn{"far off, right and up at the bottom right", {1800, 100}, {1810, 110}, 20},
        Turn{"far off, right and up at the bottom left", {100, 100}, {110, 110}, 0}));

TEST(DragToRotate, WithRotateOffNothingTurnsOrIsRecorded) {
    PieceGame g(kRamps);
    auto& ramp = g.component<DragToRotate>("Ramp");
    g.press({900, 400});
    g.moveTo({950, 400});
    g.release();
    EXPECT_EQ(rotationOf(g, "Ramp"), 0);
    EXPECT_EQ(ramp.mPrevPos, (sw::Vec3{0, 0, 0}));
}

TEST(DragToRotate, ThePressFrameOnlyMarksTheStartHoweverFarThePointerJumped) {
    PieceGame g(kRamps);
    auto& ramp = g.component<DragToRotate>("Ramp");
    ramp.Rotate();
    g.press({900, 400});
    g.moveTo({905, 400});
    g.release();
    // The first drag gave 5 degrees. If the jump from (905, 400) counted as movement, 895 right
    // and 300 down would add 595 more; the press just overwrites the recorded point.
    g.press({1800, 100});  // far from the last recorded point
    EXPECT_NEAR(rotationOf(g, "Ramp"), 5, 1e-3);
    EXPECT_EQ(ramp.mPrevPos, (sw::Vec3{1800, 100, 0}));
}

TEST(DragToRotate, OneDragTurnsEveryEnabledPieceByItsOwnSigns) {
    PieceGame g(kRamps);
    g.component<DragToRotate>("Ramp").Rotate();
    g.component<DragToRotate>("Far").Rotate();
    // Pixel (1100, 450): below the ramp (centre y 540) but above Far (centre y 240).
    g.press({1100, 450});
    // The move is purely horizontal, so the opposite signs come from the pointer's height relative
    // to the two centres alone.
    g.moveTo({1110, 450});
    EXPECT_NEAR(rotationOf(g, "Ramp"), 10, 1e-3);
    EXPECT_NEAR(rotationOf(g, "Far"), -10, 1e-3);
}

// Plank and Ramp precede Plank2 and Far in kRamps, and that order decides which pieces the switch
// reaches. Reordering the scene text would break this test.
TEST(RotateAndDrag, EachModeSetsTheFirstPieceOfEachKind) {
    PieceGame g(kRamps);
    auto& modes = g.component<RotateAndDrag>("Switch");
    auto& plank = g.component<DragDrop>("Plank");
    auto& ramp = g.component<DragToRotate>("Ramp");
    EXPECT_TRUE(plank.drag);
    EXPECT_FALSE(ramp.rotate);
    modes.RotateNoDrag();
    EXPECT_FALSE(plank.drag);
    EXPECT_TRUE(ramp.rotate);
    EXPECT_TRUE(g.component<DragDrop>("Plank2").drag) << "only the first found";
    EXPECT_FALSE(g.component<DragToRotate>("Far").rotate);
    modes.DragNoRotate();
    EXPECT_TRUE(plank.drag);
    EXPECT_FALSE(ramp.rotate);
}

// No DragToRotate exists here, so the search for one finds nothing; the switch must still set
// DragDrop in both directions.
TEST(RotateAndDrag, ALevelWithoutOneKindOfPieceSwitchesTheOther) {
    PieceGame g(R"(, {"name": "Plank", "components": [{"type": "BoxCollider"}, {"type": "DragDrop"}]},
                     {"name": "Switch", "components": [{"type": "RotateAndDrag"}]})");
    g.component<RotateAndDrag>("Switch").RotateNoDrag();
    EXPECT_FALSE(g.component<DragDrop>("Plank").drag);
    g.component<RotateAndDrag>("Switch").DragNoRotate();
    EXPECT_TRUE(g.component<DragDrop>("Plank").drag);
}

}  // namespace
