/*
 * Loads scenes that place template files and checks that the objects come out as if written in the
 * scene, or that the first error names the instance and the path. Each table row wraps its
 * placement in a scene with sceneWith, loads it through a fresh fixture, and then either compares
 * the error line or runs its own check on the built objects. A last test loads templates without a
 * scene, where ids from outside cannot be looked up.
 */
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "app/dump.h"
#include "support/engine_fixture.h"

using namespace sw;
using test::EngineFixture;
using test::Probe;

namespace {

// A scene with the object that the fixture templates expect, and `placed` after it.
std::string sceneWith(const std::string& placed) {
    // The text goes into the list as it is, so it may hold several objects parted by commas, as
    // the row "placed twice" does.
    return R"({"name": "s", "objects": [{"id": "outside", "name": "Outside"}, )" + placed + "]}";
}

// Null means that the path leads to no object or that the object there has no Probe.
Probe* probeAt(EngineFixture& f, const char* path) {
    SceneObject* o = f.scene().find(path);
    return o ? o->getComponent<Probe>() : nullptr;
}

// A row has either an error or a check. With a null error the check must be set, since calling an
// empty std::function throws.
struct Placing {
    const char* what;
    std::string scene;
    const char* error;  // the first error line, or null when the scene loads
    std::function<void(EngineFixture&)> check = {};
};

class PlacedTemplates : public ::testing::TestWithParam<Placing> {};

// The scene is loaded under a fixed path because the expected messages begin with it. Both kinds
// of row share the load and part at the error field.
TEST_P(PlacedTemplates, BuildAsIfWrittenOutOrNameTheInstanceAndThePath) {
    const Placing& c = GetParam();
    EngineFixture f;
    const auto errors = f.load(c.scene, "assets/scenes/Placing.json");
    if (c.error) {
        ASSERT_FALSE(errors.empty()) << c.what;
        // Later error lines are not compared, so a row pins just the one a reader sees first.
        EXPECT_EQ(errors.front(), c.error) << c.what;
        EXPECT_TRUE(f.scene().objects().empty()) << c.what << ": a broken file yields no objects";
        // Error rows carry no check, so the test has to end before the call below.
        return;
    }
    // The streamed message is evaluated only when the assertion fails, so front() is not reached
    // on an empty list.
    ASSERT_TRUE(errors.empty()) << c.what << ": " << errors.front();
    c.check(f);
}

// The first three rows build and inspect objects; the others expect an error. In a nested
// placement the message walks inwards: the override "Card/Label" given on Placed/Deck is reported
// as instance 'Deck', then instance 'card', then override 'Label', because the path is shortened
// by the part already entered. The misspelt names "Lable" and "Probe.sped" must be refused, as an
// override that quietly did nothing would be hard to notice.
INSTANTIATE_TEST_SUITE_P(
    Table, PlacedTemplates,
    ::testing::Values(
        Placing{"placed", sceneWith(R"({"template": "Placed/Card", "position": [2, 1]})"), nullptr,
                [](EngineFixture& f) {
                    Probe* card = probeAt(f, "Card");
                    // A failed ASSERT inside the lambda returns from the lambda alone, which is
                    // enough to keep the lines below from following a null pointer.
                    ASSERT_TRUE(card);
                    EXPECT_EQ(card->label, "card");
                    EXPECT_EQ(card->other.get(), f.scene().find("Outside"));  // an id of the scene it is placed in
                    EXPECT_EQ(card->peer.get(), probeAt(f, "Card/Label"));   // an id inside it
                    // The scene gives two numbers, [2, 1]; z comes out as 0.
                    EXPECT_EQ(card->object().transform().position(), (Vec3{2, 1, 0}));
                    EXPECT_EQ(card->object().placedFrom(), "Placed/Card");
                    const nlohmann::json dump = dumpState(f.engine, f.layers, nullptr, nullptr, {});
                    // Entry 1 is the root of the instance and keeps the template's name in the
                    // dump. Entry 2 must not repeat it.
                    EXPECT_EQ(dump["objects"][1]["template"], "Placed/Card");
                    EXPECT_FALSE(dump["objects"][2].contains("template"));
                }},
        Placing{"overridden",
                sceneWith(R"({"template": "Placed/Card", "name": "Ace",
                              "overrides": {".": {"Probe.speed": 5},
                                            "Label": {"Probe.label": "changed", "active": false}},
                              "children": [{"name": "Extra"}], "components": [{"type": "Probe", "label": "more"}]})"),
                nullptr,
                [](EngineFixture& f) {
                    // The name given beside "template" replaces the template's own, so paths into
                    // the instance now start with Ace.
                    Probe* ace = probeAt(f, "Ace");
                    ASSERT_TRUE(ace);
                    // The override path "." means the root of the instance. The speed changes
                    // while the label below keeps the template's value.
                    EXPECT_EQ(ace->speed, 5);
                    EXPECT_EQ(ace->label, "card");
                    EXPECT_EQ(probeAt(f, "Ace/Label")->label, "changed");
                    EXPECT_FALSE(f.scene().find("Ace/Label")->activeSelf());
                    EXPECT_TRUE(f.scene().find("Ace/Extra"));
                    // Components listed at the placement are added to the template's, not put in
                    // their place. The label "card" checked above shows that getComponent still
                    // finds the template's Probe before the added one, "more".
                    EXPECT_EQ(ace->object().components().size(), 2u);
                    EXPECT_EQ(f.scene().find("Ace/Label")->overridden(),
                              (std::vector<std::string>{"Probe.label", "active"}));
                    // Extra was added by the placement as a whole, so no field of it counts as
                    // overridden.
                    EXPECT_TRUE(f.scene().find("Ace/Extra")->overridden().empty());
                }},
        Placing{"nested", sceneWith(R"({"template": "Placed/Deck", "overrides": {"Card": {"Probe.count": 2}}})"),
                nullptr,
                [](EngineFixture& f) {
                    EXPECT_EQ(probeAt(f, "Deck")->label, "deck");
                    ASSERT_TRUE(probeAt(f, "Deck/Card"));
                    // The override was given on the deck, with a path that reaches into the card
                    // the deck itself places.
                    EXPECT_EQ(probeAt(f, "Deck/Card")->count, 2);
                    EXPECT_EQ(probeAt(f, "Deck/Card/Label")->label, "in the deck");
                    // Even two placements deep, the reference ends at the object of the scene.
                    EXPECT_EQ(probeAt(f, "Deck/Card")->other.get(), f.scene().find("Outside"));
                    EXPECT_EQ(f.scene().find("Deck/Card")->placedFrom(), "Placed/Card");
                }},
        Placing{"a path the template lacks",
                sceneWith(R"({"template": "Placed/Card", "overrides": {"Lable": {"Probe.label": "x"}}})"),
                "assets/scenes/Placing.json: instance 'card' of Placed/Card: override 'Lable': the template has no "
                "object at this path"},
        Placing{"a component the object lacks",
                sceneWith(R"({"template": "Placed/Card", "overrides": {"Label": {"Text.text": "x"}}})"),
                "assets/scenes/Placing.json: instance 'card' of Placed/Card: override 'Label': field 'Text.text': the "
                "object has no component Text"},
        Placing{"a field the component lacks",
                sceneWith(R"({"template": "Placed/Card", "overrides": {"Label": {"Probe.sped": 1}}})"),
                "assets/scenes/Placing.json: instance 'card' of Placed/Card: override 'Label': field 'Probe.sped': "
                "component Probe has no field 'sped'"},
        Placing{"a wrong value",
                sceneWith(R"({"template": "Placed/Card", "overrides": {"Label": {"Probe.speed": "fast"}}})"),
                "assets/scenes/Placing.json: instance 'card' of Placed/Card: override 'Label': field 'Probe.speed': "
                "expected a number"},
        Placing{"a wrong value inside a nested instance",
                sceneWith(R"({"template": "Placed/Deck", "overrides": {"Card/Label": {"Probe.count": 1.5}}})"),
                "assets/scenes/Placing.json: instance 'Deck' of Placed/Deck: instance 'card' of Placed/Card: override "
                "'Label': field 'Probe.count': expected a whole number from -2147483648 to 2147483647"},
        Placing{"an id",
                sceneWith(R"({"template": "Placed/Card", "overrides": {"Label": {"id": "x"}}})"),
                "assets/scenes/Placing.json: instance 'card' of Placed/Card: override 'Label': field 'id': cannot be "
                "overridden"},
        Placing{"no such template", sceneWith(R"({"template": "Placed/Nope"})"),
                "assets/scenes/Placing.json: object 'Placed/Nope': field 'template': no template 'Placed/Nope' in "
                "assets/templates"},
        Placing{"a template outside the folder", sceneWith(R"({"name": "Up", "template": "../Spark"})"),
                "assets/scenes/Placing.json: object 'Up': field 'template': '../Spark' is no file of "
                "assets/templates: the name must stay inside its folder (no '..', '.' or '//')"},
        Placing{"an id the scene does not hold", R"({"name": "s", "objects": [{"template": "Placed/Card"}]})",
                "assets/scenes/Placing.json: instance 'card' of Placed/Card: object 'Card': field 'Probe.other': no "
                "object with id 'outside'"},
        Placing{"placed twice", sceneWith(R"({"template": "Placed/Card"}, {"template": "Placed/Card"})"),
                "assets/scenes/Placing.json: instance 'card' of Placed/Card: object 'Card': field 'id': the id is "
                "used twice"},
        Placing{"a template that places itself", sceneWith(R"({"template": "Placed/Loop"})"),
                "assets/scenes/Placing.json: instance 'Placed/Loop' of Placed/Loop: object 'Again': field 'template': "
                "the template 'Placed/Loop' places itself"},
        Placing{"a placement written by hand", sceneWith(R"({"id": "w", "$placed": {"in": "x"}})"),
                "assets/scenes/Placing.json: object 'w': field '$placed': unknown key"}));

// Both fixture files must load with no scene around them, though Card refers to an object outside
// itself. The short template further down names the same id and is refused.
TEST(PlacedTemplates, AStandaloneTemplateLeavesTheIdsItExpectsToTheScene) {
    EngineFixture f;
    SceneFileLoader loader(f.types, STEPWISE_FIXTURES_DIR "/assets", f.layers);
    for (const char* name : {"templates/Placed/Card.json", "templates/Placed/Deck.json"}) {
        // Fresh for each file, so the errors of one cannot show up in the message of the next.
        ObjectTree tree;
        std::vector<std::string> errors;
        EXPECT_TRUE(loader.loadTemplate(name, tree, errors)) << name << ": " << test::joinLines(errors);
    }
    ObjectTree tree;
    std::vector<std::string> errors;
    // The text is handed over directly; the path is there to head the error message.
    EXPECT_FALSE(loader.parseTemplate(R"({"name": "T", "components": [{"type": "Probe", "other": "#outside"}]})",
                                      "assets/templates/T.json", tree, errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "assets/templates/T.json: object 'T': field 'Probe.other': no object with id 'outside'");
}

}  // namespace
