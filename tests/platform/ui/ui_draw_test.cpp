/*
 * Loads small scenes from JSON, draws their UI and checks the resulting draw commands: their
 * order, size, colour and text runs. Most tests read the commands through the fixture, one through
 * the renderer's last frame. The later tests change components in place and draw again, to show
 * that what is kept between frames, such as shared label texts and the layout, follows the change.
 * The last test does this for a table of changes, with a newly built UI system as the reference.
 */
#include <gtest/gtest.h>

#include <functional>

#include "render/render_system.h"
#include "ui/canvas.h"
#include "ui/image.h"
#include "ui/slider.h"
#include "ui/ui_rect.h"
#include "ui/text.h"
#include "ui_fixture.h"

using namespace sw;

namespace {

// Top stands first in the file but has sortOrder 3, so its blue image comes after Base's. Within
// Base the parent A (red) precedes its child A1 (green), which leaves the child on top.
TEST(UiDraw, CanvasesDrawBySortOrderThenHierarchy) {
    test::UiFixture f;
    f.loadOk(R"({"name": "s", "objects": [
      {"name": "Top", "components": [{"type": "Canvas", "sortOrder": 3}],
       "children": [{"name": "T", "components": [{"type": "Image", "color": "#0000ff"}]}]},
      {"name": "Base", "components": [{"type": "Canvas"}],
       "children": [{"name": "A", "components": [{"type": "Image", "color": "#ff0000"}],
                     "children": [{"name": "A1", "components": [{"type": "Image", "color": "#00ff00"}]}]},
                    {"name": "Hidden", "active": false, "components": [{"type": "Image"}]},
                    {"name": "Off", "components": [{"type": "Image", "enabled": false}]}]}]})");
    const auto drawn = f.drawn();
    ASSERT_EQ(drawn.size(), 3u) << "inactive objects and disabled images draw nothing";
    EXPECT_EQ(drawn[0].color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(drawn[1].color, (Color{0, 1, 0, 1}));
    EXPECT_EQ(drawn[2].color, (Color{0, 0, 1, 1}));
    EXPECT_EQ(drawn[0].size, (Vec2{1920, 1080})) << "an element without a UIRect fills its parent";
}

TEST(UiDraw, ImagesAndTextsCarryTheirLookScaledToTheScreen) {
    test::UiFixture f;
    // 1280×720 is two thirds of the 1920×1080 reference, so the 600×150 rects become 400×100
    // pixels and the icon, kept square, takes the shorter side: 100×100.
    f.screen = {1280, 720};
    f.loadOk(R"({"name": "s", "objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
      "children": [
        {"name": "Icon", "components": [{"type": "UIRect", "size": [600, 150]},
          {"type": "Image", "sprite": "particle.svg", "preserveAspect": true}]},
        {"name": "Label", "components": [{"type": "UIRect", "size": [600, 150]},
          {"type": "Text", "text": "Hi", "fontSize": 48, "alignment": "right", "wrap": false, "italic": true}]},
        {"name": "Rich", "components": [{"type": "UIRect", "size": [600, 150]},
          {"type": "RichText", "text": "a<b>b</b>", "color": "#102030"}]}]}]})");
    // Set after loading, so the 0.25 expected below shows that the draw reads the component's
    // present alpha.
    f.scene().find("Canvas/Label")->getComponent<Text>()->setAlpha(0.25f);
    const auto drawn = f.drawn();
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[0].kind, DrawCommand::Kind::sprite);
    EXPECT_EQ(drawn[0].sprite, "particle.svg");
    EXPECT_EQ(drawn[0].size, (Vec2{100, 100})) << "a square picture kept square inside 400×100 pixels";
    EXPECT_EQ(drawn[0].center, (Vec2{640, 360}));

    ASSERT_EQ(drawn[1].runs.size(), 1u);
    EXPECT_EQ(drawn[1].runs[0].text, "Hi");
    EXPECT_FLOAT_EQ(drawn[1].runs[0].size, 32) << "48 reference pixels on a 2/3 screen";
    EXPECT_TRUE(drawn[1].runs[0].italic);
    EXPECT_FLOAT_EQ(drawn[1].runs[0].color.a, 0.25f);
    EXPECT_EQ(drawn[1].align, TextAlign::right);
    EXPECT_FALSE(drawn[1].wrap);

    // The markup splits the text into a plain "a" and a bold "b". The second run still carries the
    // component's own colour: green 0x20 is 32/255, about 0.125.
    ASSERT_EQ(drawn[2].runs.size(), 2u);
    EXPECT_TRUE(drawn[2].runs[1].bold);
    EXPECT_NEAR(drawn[2].runs[1].color.g, 0x20 / 255.0f, 1e-6);
}

// Each frame's text commands point at the label's one copy of its text while it stays the
// same (faded or not), and show a change at once.
TEST(UiDraw, TheFramesShareALabelsTextUntilItChanges) {
    test::UiFixture f;
    f.loadOk(R"({"name": "s", "objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
      "children": [
        {"name": "Label", "components": [{"type": "UIRect"}, {"type": "Text", "text": "Score 1"}]},
        {"name": "Rich", "components": [{"type": "UIRect"}, {"type": "RichText", "text": "a<b>b</b>"}]}]}]})");
    // Gives the address of the string behind run r of command c. Equal addresses prove that two
    // frames share one copy, which equal contents would not.
    const auto text = [](const std::vector<DrawCommand>& d, std::size_t c, std::size_t r) { return &d[c].runs[r].text.str(); };
    const auto first = f.drawn();
    ASSERT_EQ(first.size(), 2u);
    ASSERT_EQ(first[1].runs.size(), 2u);
    auto next = f.drawn();
    EXPECT_EQ(text(next, 0, 0), text(first, 0, 0));
    EXPECT_EQ(text(next, 1, 1), text(first, 1, 1));

    Text& label = *f.scene().find("Canvas/Label")->getComponent<Text>();
    // Alpha belongs to the run and not to the shared string, so a fade needs no new copy of the
    // text.
    label.setAlpha(0.5f);
    next = f.drawn();
    EXPECT_EQ(text(next, 0, 0), text(first, 0, 0)) << "faded, the same text";
    EXPECT_FLOAT_EQ(next[0].runs[0].color.a, 0.5f);

    label.SetText("Score 2");
    // The new markup moves the style from bold to italic, so the runs must be parsed again and not
    // merely given new letters.
    f.scene().find("Canvas/Rich")->getComponent<Text>()->SetText("a<i>c</i>");
    next = f.drawn();
    EXPECT_EQ(next[0].runs[0].text, "Score 2");
    ASSERT_EQ(next[1].runs.size(), 2u);
    EXPECT_EQ(next[1].runs[1].text, "c");
    EXPECT_TRUE(next[1].runs[1].italic);
    // The old commands still hold their string: SetText must give the label a new one and not
    // write into the one that is shared.
    EXPECT_EQ(first[0].runs[0].text, "Score 1") << "an earlier frame keeps what it drew";
}

// The Label has no Button of its own; it takes the dimming from the button above it. Both start
// white, so the drawn colour equals disabledColor.
TEST(UiDraw, ANonInteractableButtonLooksDimmedWithItsLabel) {
    test::UiFixture f;
    f.loadOk(R"({"name": "s", "objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
      "children": [{"name": "Go", "components": [{"type": "UIRect"}, {"type": "Image"},
          {"type": "Button", "interactable": false, "disabledColor": [0.5, 0.5, 0.5, 0.5]}],
        "children": [{"name": "Label", "components": [{"type": "Text", "text": "Go"}]}]}]}]})");
    auto drawn = f.drawn();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].color, (Color{0.5f, 0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(drawn[1].runs.at(0).color, (Color{0.5f, 0.5f, 0.5f, 0.5f}));

    // Written straight to the field, with no setter to announce it, so the draw has to look at the
    // current value.
    f.button("Canvas/Go").interactable = true;
    drawn = f.drawn();
    EXPECT_EQ(drawn[0].color, (Color{1, 1, 1, 1}));
    EXPECT_EQ(drawn[1].runs.at(0).color, (Color{1, 1, 1, 1}));
}

// A disabled Button is unlike a disabled Image, which draws nothing: the button's picture and
// label stay and only take disabledColor.
TEST(UiDraw, ASwitchedOffButtonStaysOnScreenDimmedLikeANonInteractableOne) {
    test::UiFixture f;
    f.loadOk(R"({"name": "s", "objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
      "children": [{"name": "Video", "components": [{"type": "UIRect"}, {"type": "Image"},
          {"type": "Button", "enabled": false, "disabledColor": [0.5, 0.5, 0.5, 0.5]}],
        "children": [{"name": "Label", "components": [{"type": "Text", "text": "Watch"}]}]}]}]})");
    const auto drawn = f.drawn();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].color, (Color{0.5f, 0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(drawn[1].runs.at(0).color, (Color{0.5f, 0.5f, 0.5f, 0.5f}));
}

TEST(UiDraw, TheRenderersFrameEndsWithTheCanvas) {
    test::UiFixture f;
    RenderSystem render(f.engine, f.screen, {}, STEPWISE_FIXTURES_DIR "/assets/art");
    // Provided before the scene loads and the frame runs, so that frame's canvas ends up in this
    // renderer's list.
    f.engine.provide(render);
    f.loadOk(R"({"name": "s", "objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
      "children": [{"name": "Panel", "components": [{"type": "Image", "color": "#123456"}]}]}]})");
    f.frames(1);
    const auto& drawn = render.lastFrame().commands();
    ASSERT_EQ(drawn.size(), 1u) << "drawn once, though the frame ran twice";
    EXPECT_EQ(drawn.back().color, (Color{0x12 / 255.0f, 0x34 / 255.0f, 0x56 / 255.0f, 1}));
}

// The UI keeps its layout from one frame to the next; whatever code changes between the
// presses and the draw must still show, exactly as a layout built afresh at the draw would.
TEST(UiDraw, ChangesMadeAfterThePressesShowInTheDraw) {
    // One change to a laid-out scene; the name in `what` marks the case in failure messages.
    struct Case {
        const char* what;
        std::function<void(test::UiFixture&)> change;
    };
    // The lambdas take `auto&`, which makes `f` a dependent type; that is why member templates
    // such as getComponent are called with the `template` keyword.
    const std::vector<Case> cases = {
        {"moved", [](auto& f) { f.scene().find("Canvas/Panel")->transform().setLocalPosition({120, -40, 0}); }},
        {"scaled", [](auto& f) { f.scene().find("Canvas/Panel/Go")->transform().setLocalScale({2, 2, 1}); }},
        {"resized", [](auto& f) { f.scene().find("Canvas/Panel/Go")->template getComponent<UIRect>()->size = {50, 300}; }},
        {"re-anchored", [](auto& f) { f.scene().find("Canvas/Panel")->template getComponent<UIRect>()->anchorMin = {0, 0}; }},
        {"hidden", [](auto& f) { f.scene().find("Canvas/Panel/Go")->setActive(false); }},
        {"shown", [](auto& f) { f.scene().find("Canvas/Panel/Hidden")->setActive(true); }},
        {"re-parented", [](auto& f) {
             // Go takes its child Mark along, so a whole subtree has to be laid out under its new
             // parent.
             f.scene().find("Canvas/Panel/Go")->transform().setParent(&f.scene().find("Canvas/Other")->transform(), false);
         }},
        {"switched off", [](auto& f) { f.button("Canvas/Panel/Go").interactable = false; }},
        {"disabled", [](auto& f) { f.button("Canvas/Panel/Go").setEnabled(false); }},
        {"slider set", [](auto& f) { f.scene().find("Canvas/Volume")->template getComponent<Slider>()->setValueWithoutNotify(0.1f); }},
        {"canvas on top", [](auto& f) { f.scene().find("Canvas")->template getComponent<Canvas>()->sortOrder = 9; }},
        {"window resized", [](auto& f) { f.screen = {1000, 1000}; }},
        {"child added", [](auto& f) {
             // The new object arrives after the layout was kept, so the draw must find an element
             // that the kept layout has never seen.
             SceneObject& o = f.scene().createObject("New", f.scene().find("Canvas/Panel"));
             o.addComponent<UIRect>().size = {70, 70};
             o.addComponent<UiImage>();
         }},
        {"picture added", [](auto& f) { f.scene().find("Canvas/Volume")->template addComponent<UiImage>(); }},
        {"rect added", [](auto& f) {
             // Bare is first laid out without a UIRect, when it fills Panel. The frame in between
             // puts that size into the kept layout, so adding the 10×10 rect afterwards must
             // replace it.
             SceneObject& o = f.scene().createObject("Bare", f.scene().find("Canvas/Panel"));
             o.addComponent<UiImage>();
             f.frames(1);
             o.addComponent<UIRect>().size = {10, 10};
         }},
        {"child destroyed", [](auto& f) {
             f.scene().destroy(*f.scene().find("Canvas/Panel/Go"));
             // Carried out here because no frame runs between the change and the draw that is
             // compared.
             f.scene().destroyPending();
         }},
        {"rect removed", [](auto& f) {
             // Only the component goes, not the object: Panel is still drawn, but without its
             // 800×400 rect it fills its parent.
             f.scene().destroy(*f.scene().find("Canvas/Panel")->template getComponent<UIRect>());
             f.scene().destroyPending();
         }},
        {"canvas moved under another", [](auto& f) {
             // Front was a root canvas filling the screen; now it sits under Other, which is
             // 100×100.
             f.scene().find("Front")->transform().setParent(&f.scene().find("Canvas/Other")->transform(), false);
         }},
        {"hung under a hidden object", [](auto& f) {
             // Each step gets its own frame, so the kept layout first knows Holder, then Front
             // beneath it. Switching off Holder must then hide Badge, although nothing on Front or
             // Badge itself has changed.
             SceneObject& holder = f.scene().createObject("Holder");
             f.frames(1);
             f.scene().find("Front")->transform().setParent(&holder.transform(), false);
             f.frames(1);
             holder.setActive(false);
         }},
    };
    for (const Case& c : cases) {
        // A new fixture for each case, so that no change carries over into the next.
        test::UiFixture f;
        // The scene has something for each change to act on: Hidden starts inactive, the slider
        // starts at 0.9 before it is set to 0.1, and Front's sortOrder 1 keeps it above Canvas
        // until that one is raised to 9.
        f.loadOk(R"({"name": "s", "objects": [
          {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Panel", "components": [{"type": "UIRect", "size": [800, 400]}, {"type": "Image"}], "children": [
              {"name": "Go", "components": [{"type": "UIRect", "size": [200, 80]}, {"type": "Image", "color": "#ff0000"},
                                            {"type": "Button"}],
               "children": [{"name": "Mark", "components": [{"type": "UIRect", "size": [20, 20]}, {"type": "Image"}]}]},
              {"name": "Hidden", "active": false, "components": [{"type": "UIRect", "size": [30, 30]}, {"type": "Image"}]}]},
            {"name": "Other", "position": [500, 300], "components": [{"type": "UIRect", "size": [100, 100]}, {"type": "Image"}]},
            {"name": "Volume", "position": [0, -400], "components": [{"type": "UIRect", "size": [600, 40]},
                                                  {"type": "Slider", "value": 0.9, "handle": "#knob"}],
             "children": [{"id": "knob", "name": "Knob", "components": [{"type": "UIRect", "size": [40, 40]}, {"type": "Image"}]}]}]},
          {"name": "Front", "components": [{"type": "Canvas", "sortOrder": 1}],
           "children": [{"name": "Badge", "components": [{"type": "UIRect", "size": [60, 60]}, {"type": "Image", "color": "#00ff00"}]}]}]})");
        f.frames(2);  // the layout is kept
        c.change(f);
        // This system has no layout from earlier frames, so what it draws after the change is the
        // reference for the fixture's own system.
        UiSystem fresh(f.engine, STEPWISE_FIXTURES_DIR "/assets/art");
        DrawList expected;
        fresh.draw(expected);
        const auto drawn = f.drawn();
        // The loop below indexes both lists by one length, so the sizes must match first.
        // ADD_FAILURE with continue goes on to the next case, where an ASSERT would end the whole
        // test.
        if (drawn.size() != expected.commands().size()) {
            ADD_FAILURE() << c.what << ": " << drawn.size() << " commands drawn, " << expected.commands().size() << " expected";
            continue;
        }
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            // Compared exactly, with no tolerance: a kept layout has to give the very numbers that
            // a new one does.
            EXPECT_EQ(drawn[i].center, expected.commands()[i].center) << c.what << ", command " << i;
            EXPECT_EQ(drawn[i].size, expected.commands()[i].size) << c.what << ", command " << i;
            EXPECT_EQ(drawn[i].color, expected.commands()[i].color) << c.what << ", command " << i;
        }
        // One more frame gives the kept layout a chance to go wrong after the change; only the
        // number of commands is compared here.
        f.frames(1);
        EXPECT_EQ(f.drawn().size(), drawn.size()) << c.what << ": the next frame lays out the same";
    }
}

}  // namespace
