/*
 * Checks the help a piece gives the player: it settles into its place, its outline changes colour,
 * and marks show the mode in force. The tests share the scene in kPieces and drive it by pointer
 * or by RotateAndDrag calls. The plank carries the drag, rotate, highlight, snap and ring
 * components together, so they are also shown to work on one object.
 */
#include "pieces/mode_button_view.h"
#include "pieces/piece_game.h"
#include "pieces/piece_highlight.h"
#include "pieces/rotate_and_drag.h"
#include "pieces/snap_to_place.h"
#include "render/sprite_renderer.h"
#include "ui/image.h"

using pieces_test::PieceGame;
using pieces_test::px;

namespace {

// A plank with its outline and its place at (0, -3); a mode switch with its two buttons.
const char* kPieces = R"(,
  {"id": "place", "name": "Place", "position": [0, -3], "rotation": 20},
  {"id": "plank", "name": "Plank", "position": [4, 2],
   "components": [{"type": "BoxCollider", "size": [2, 0.4]}, {"type": "DragDrop"}, {"type": "DragToRotate"},
                  {"type": "PieceHighlight", "outline": "#outline/SpriteRenderer"},
                  {"type": "SnapToPlace", "target": "#place", "radius": 0.5, "angleTolerance": 10},
                  {"type": "RotateModeView", "indicator": "#ring"}],
   "children": [{"id": "outline", "name": "Outline", "components": [{"type": "SpriteRenderer"}]},
                {"id": "ring", "name": "Ring", "active": false}]},
  {"id": "switch", "name": "Switch", "components": [{"type": "RotateAndDrag"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"id": "dragButton", "name": "DragButton", "components": [{"type": "UIRect"}, {"type": "Image"},
      {"type": "ModeButtonView", "image": "#dragButton/Image", "marker": "#dragOn"}],
     "children": [{"id": "dragOn", "name": "On", "active": false}]},
    {"id": "rotateButton", "name": "RotateButton", "position": [300, 0], "components": [{"type": "UIRect"}, {"type": "Image"},
      {"type": "ModeButtonView", "image": "#rotateButton/Image", "rotateMode": true, "marker": "#rotateOn"}],
     "children": [{"id": "rotateOn", "name": "On", "active": false}]}]})";

struct Let {
    const char* what;
    float x, y;      // where the plank is let go
    float rotation;  // its turn then
    bool snaps;
};

class SnapToPlaceCases : public ::testing::TestWithParam<Let> {};

// The press lands on the plank's centre, so the drag offset is zero and the release point is also
// where the plank ends up unless it snaps.
TEST_P(SnapToPlaceCases, APieceLetGoNearItsPlaceAndAngleSettlesThere) {
    const Let c = GetParam();
    PieceGame g(kPieces);
    g.object("Plank").transform().setRotation(c.rotation);
    g.press(px(4, 2));
    g.moveTo(px(c.x, c.y));
    g.release();
    const sw::Vec3 at = g.at("Plank");
    // Exact equality is meant: settling takes over the pose of the place, (0, -3) at 20 degrees,
    // while an unsnapped plank keeps its own.
    const bool snapped = at.x == 0 && at.y == -3 && g.object("Plank").transform().rotation() == 20;
    EXPECT_EQ(snapped, c.snaps) << c.what << " at " << at.x << ", " << at.y;
}

// The place allows 0.5 units and 10 degrees. The first row is 0.42 away and 6 degrees off. The
// third is 0.64 away although its angle matches, and the last is 0.1 away but 15 degrees off. A
// turn of 380 is 20 after a full circle, so whole turns must not count in the difference.
INSTANTIATE_TEST_SUITE_P(Table, SnapToPlaceCases,
                         ::testing::Values(Let{"near, turned near", 0.3f, -2.7f, 14, true},
                                           Let{"near, turned the other way round", -0.2f, -3.1f, 380, true},
                                           Let{"too far", 0.5f, -2.6f, 20, false},
                                           Let{"near, turned too far", 0.1f, -3, 5, false}));

TEST(PieceHighlight, TheOutlineGlowsUnderThePointerAndMoreWhileHeld) {
    PieceGame g(kPieces);
    const auto& piece = g.component<stepwise::PieceHighlight>("Plank");
    const auto& outline = g.component<sw::SpriteRenderer>("Plank/Outline");
    g.moveTo(px(-5, 0));
    EXPECT_EQ(outline.color, piece.idleColor);
    g.moveTo(px(4.5f, 2.1f));
    EXPECT_EQ(outline.color, piece.hoverColor);
    g.press(px(4.5f, 2.1f));
    g.moveTo(px(-5, 0));
    EXPECT_EQ(outline.color, piece.heldColor) << "held, even where the pointer has run ahead";
    g.release();
    // The drag kept the pointer 0.5 right of the centre, which left the plank centred at x -5.5
    // and reaching to -6.5. At -7 the pointer is off it, while at -5 it would still be hovering.
    g.moveTo(px(-7, 0));
    EXPECT_EQ(outline.color, piece.idleColor);
}

TEST(ModeViews, TheButtonOfTheModeInForceIsLitAndTheTurningPieceShowsItsRing) {
    PieceGame g(kPieces);
    auto& modes = g.component<stepwise::RotateAndDrag>("Switch");
    // Tells whether a button wears its active colour and also expects its On marker to agree, so
    // the two cannot drift apart unnoticed.
    auto lit = [&](const char* button) {
        const auto& view = g.component<stepwise::ModeButtonView>(std::string("Canvas/") + button);
        const bool on = g.component<sw::UiImage>(std::string("Canvas/") + button).color == view.activeColor;
        EXPECT_EQ(on, g.object(std::string("Canvas/") + button + "/On").activeSelf()) << button;
        return on;
    };
    g.frames(1);
    EXPECT_TRUE(lit("DragButton"));
    EXPECT_FALSE(lit("RotateButton"));
    EXPECT_FALSE(g.object("Plank/Ring").activeSelf());
    modes.RotateNoDrag();
    g.frames(1);
    EXPECT_FALSE(lit("DragButton"));
    EXPECT_TRUE(lit("RotateButton"));
    EXPECT_TRUE(g.object("Plank/Ring").activeSelf());
    modes.DragNoRotate();
    g.frames(1);
    EXPECT_TRUE(lit("DragButton"));
    EXPECT_FALSE(g.object("Plank/Ring").activeSelf());
}

}  // namespace
