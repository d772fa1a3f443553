#include "pieces/drag_drop.h"

#include "pieces/piece_game.h"

using pieces_test::PieceGame;
using pieces_test::px;
using stepwise::DragDrop;

namespace {

// A plank at (2, 1), z 3, that the pointer can press; a second piece hangs under a parent
// that sits away from the origin.
const char* kPlank = R"(,
  {"id": "plank", "name": "Plank", "position": [2, 1, 3],
   "components": [{"type": "BoxCollider", "size": [2, 0.5]}, {"type": "DragDrop"}]},
  {"id": "holder", "name": "Holder", "position": [-4, -2], "children": [
    {"id": "child", "name": "Child", "position": [1, 1],
     "components": [{"type": "BoxCollider", "size": [1, 1]}, {"type": "DragDrop"}]}]})";

struct DragCase {
    const char* piece;
    float pressX, pressY;  // world point of the press, on the piece
    float toX, toY;        // where the pointer is dragged
    float endX, endY;      // the piece's world position afterwards
};

class DragDropFollows : public ::testing::TestWithParam<DragCase> {};

TEST_P(DragDropFollows, ThePieceKeepsTheOffsetItHadUnderThePointerAndItsZ) {
    const DragCase c = GetParam();
    PieceGame g(kPlank);
    const sw::Vec3 before = g.at(c.piece);
    g.press(px(c.pressX, c.pressY));
    EXPECT_NEAR(g.at(c.piece).x, before.x, 1e-4) << "no jump at the press";
    EXPECT_NEAR(g.at(c.piece).y, before.y, 1e-4);
    g.moveTo(px(c.toX, c.toY));
    EXPECT_NEAR(g.at(c.piece).x, c.endX, 1e-3);
    EXPECT_NEAR(g.at(c.piece).y, c.endY, 1e-3);
    EXPECT_EQ(g.object(c.piece).transform().localPosition().z, before.z);
    // Released: the piece stays where it was let go.
    g.release();
    g.moveTo(px(0, 0));
    EXPECT_NEAR(g.at(c.piece).x, c.endX, 1e-3);
    EXPECT_FALSE(g.component<DragDrop>(c.piece).moving);
}

INSTANTIATE_TEST_SUITE_P(Table, DragDropFollows,
                         ::testing::Values(DragCase{"Plank", 2, 1, 5, 4, 5, 4},
                                           DragCase{"Plank", 2.8f, 0.9f, -1, -2, -1.8f, -1.9f},
                                           DragCase{"Holder/Child", -2.6f, -0.7f, 0.4f, 0.3f, 0, 0}));

TEST(DragDrop, APressWhileDragIsOffRecordsTheOffsetAndDragThenMakesThePieceFollow) {
    PieceGame g(kPlank);
    auto& piece = g.component<DragDrop>("Plank");
    piece.NoDrag();
    g.press(px(2.5f, 1.1f));
    EXPECT_TRUE(piece.moving);
    EXPECT_NEAR(piece.startPosX, 0.5f, 1e-4);
    EXPECT_NEAR(piece.startPosY, 0.1f, 1e-4);
    g.moveTo(px(4, 3));
    EXPECT_NEAR(g.at("Plank").x, 2, 1e-4) << "stays put while drag is off";
    piece.Drag();
    g.moveTo(px(4, 3));
    EXPECT_NEAR(g.at("Plank").x, 3.5f, 1e-3);
    EXPECT_NEAR(g.at("Plank").y, 2.9f, 1e-3);
}

TEST(DragDrop, NoDragDuringADragFreezesThePieceButThePressGoesOn) {
    PieceGame g(kPlank);
    auto& piece = g.component<DragDrop>("Plank");
    g.press(px(2, 1));
    g.moveTo(px(3, 1));
    piece.NoDrag();
    g.moveTo(px(6, -2));
    EXPECT_NEAR(g.at("Plank").x, 3, 1e-3);
    EXPECT_TRUE(piece.moving);
    g.release();
    EXPECT_FALSE(piece.moving);
}

TEST(DragDrop, OnlyAPressThatWentDownThisFrameCountsAndPressesBesideThePieceDoNothing) {
    PieceGame g(kPlank);
    auto& piece = g.component<DragDrop>("Plank");
    // Held from an earlier frame: a late pressed call is no new press.
    g.press(px(-8, 4));
    g.moveTo(px(2, 1));
    piece.onPointerDown();
    EXPECT_FALSE(piece.moving);
    g.release();
    g.moveTo(px(2, 1));
    EXPECT_NEAR(g.at("Plank").x, 2, 1e-4);
}

TEST(DragDrop, APieceCannotBeDraggedOffTheScreen) {
    PieceGame g(kPlank);
    g.press(px(2, 1));
    // The window keeps the mouse while its button is down, so the pointer can read far outside.
    g.moveTo({-4000, 5000});
    const sw::Vec3 p = g.at("Plank");
    EXPECT_NEAR(p.x, -9.6f, 1e-3);
    EXPECT_NEAR(p.y, 5.4f, 1e-3);
    g.moveTo({99999, -99999});
    EXPECT_NEAR(g.at("Plank").x, 9.6f, 1e-3);
    EXPECT_NEAR(g.at("Plank").y, -5.4f, 1e-3);
}

// A portal that may only go along a strip of ground; the second has its corners given the other
// way round, which spans the same strip.
const char* kStrip = R"(,
  {"id": "ring", "name": "Ring", "position": [0, -3],
   "components": [{"type": "BoxCollider", "size": [1, 1]},
                  {"type": "DragDrop", "areaMin": [-2, -3], "areaMax": [3, -2]}]},
  {"id": "flip", "name": "Flip", "position": [0, 3],
   "components": [{"type": "BoxCollider", "size": [1, 1]},
                  {"type": "DragDrop", "areaMin": [3, 3], "areaMax": [-2, 2]}]})";

struct AreaCase {
    const char* piece;
    float toX, toY;    // where the pointer is dragged from the piece's centre
    float endX, endY;  // the piece's place afterwards
};

class DragDropArea : public ::testing::TestWithParam<AreaCase> {};

TEST_P(DragDropArea, ThePieceStaysInsideItsAreaWhereverThePointerGoes) {
    const AreaCase c = GetParam();
    PieceGame g(kStrip);
    const sw::Vec3 from = g.at(c.piece);
    g.press(px(from.x, from.y));
    g.moveTo(px(c.toX, c.toY));
    EXPECT_NEAR(g.at(c.piece).x, c.endX, 1e-3);
    EXPECT_NEAR(g.at(c.piece).y, c.endY, 1e-3);
    g.release();
    EXPECT_NEAR(g.at(c.piece).x, c.endX, 1e-3) << "let go where it was held";
}

INSTANTIATE_TEST_SUITE_P(Table, DragDropArea,
                         ::testing::Values(AreaCase{"Ring", 1, -2.5f, 1, -2.5f},    // inside
                                           AreaCase{"Ring", 8, 4, 3, -2},           // high and past
                                           AreaCase{"Ring", -7, -5, -2, -3},        // low and before
                                           AreaCase{"Flip", 2.5f, 5, 2.5f, 3},      // corners swapped
                                           AreaCase{"Flip", -6, 2.2f, -2, 2.2f}));

}  // namespace
