/*
 * Reads scenes and templates from text written in the tests and checks the objects, the references
 * between them and the exact error messages. One large scene covers the kinds of field, and a
 * table of broken scenes covers the refusals. The template tests go on to spawning, where copies
 * must get references of their own and a file is read once however often it is spawned. The last
 * test gives a loader a list of tags, which the scenes it parses must keep to.
 */
#include <gtest/gtest.h>

#include "support/engine_fixture.h"

using namespace sw;
using test::EngineFixture;
using test::Probe;

namespace {

TEST(SceneFile, EveryFieldKindIsRead) {
    EngineFixture f;
    // Object a refers to b, which stands later in the list, and b names a as its parent.
    // References therefore cannot be settled until the objects they name exist. The targets also
    // hold a itself, so an object may point at itself.
    const auto errors = f.load(R"({"name": "s", "objects": [
      {"id": "a", "name": "A", "tag": "Player", "layer": "Ground", "position": [1, 2], "rotation": 30,
       "scale": [-1, 1],
       "components": [{"type": "Probe", "label": "x", "speed": 2.5, "count": 3, "flag": true,
                       "where": [1, 2, 3], "tint": "#ff000080", "mask": ["Ground", "Player"],
                       "clip": "click", "effect": "Spark", "mode": "run", "other": "#b",
                       "peer": "#b/Probe", "targets": ["#a", "#b"]}]},
      {"id": "b", "name": "B", "parent": "#a", "components": [{"type": "Probe", "enabled": false}]}]})");
    ASSERT_TRUE(errors.empty()) << errors.front();
    SceneObject* a = f.scene().find("A");
    // The parent field makes b a child of a although the file lists them side by side, hence the
    // path A/B.
    SceneObject* b = f.scene().find("A/B");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->tag(), "Player");
    // The fixture's layers give Ground the number 3. The mask check further down finds Ground at 3
    // and Player at 6.
    EXPECT_EQ(a->layer(), 3);
    EXPECT_EQ(a->transform().localScale().x, -1);
    auto* p = a->getComponent<Probe>();
    EXPECT_EQ(p->speed, 2.5f);
    EXPECT_EQ(p->count, 3);
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->where, (Vec3{1, 2, 3}));
    // The last two hex digits are the alpha: 80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(p->tint.a, 128 / 255.0f, 1e-6);
    EXPECT_TRUE(p->mask.contains(3) && p->mask.contains(6) && !p->mask.contains(0));
    EXPECT_EQ(p->clip.name, "click");
    EXPECT_EQ(p->effect.path, "Spark");
    EXPECT_EQ(p->mode, Probe::Mode::run);
    EXPECT_EQ(p->other.get(), b);
    // Written "#b/Probe" in the scene: the id, then the component's type. The field holds the
    // component, whereas other holds the object.
    EXPECT_EQ(p->peer.get(), b->getComponent<Probe>());
    ASSERT_EQ(p->targets.size(), 2u);
    EXPECT_EQ(p->targets[1].get(), b);
    // A disabled component is still found by getComponent; only its enabled flag differs.
    EXPECT_FALSE(b->getComponent<Probe>()->enabled());
}

// A scene that must be refused, with the whole first error line expected for it.
struct Broken {
    const char* what;
    const char* text;
    const char* message;
};

class SceneFileErrors : public ::testing::TestWithParam<Broken> {};

// Loads each text under the same made-up path, which the expected messages begin with. Besides the
// message, the scene must stay empty: one bad field refuses the whole file, not just its object.
TEST_P(SceneFileErrors, NameTheFileTheObjectAndTheField) {
    EngineFixture f;
    const auto errors = f.load(GetParam().text, "assets/scenes/Broken.json");
    ASSERT_FALSE(errors.empty()) << GetParam().what;
    EXPECT_EQ(errors.front(), GetParam().message) << GetParam().what;
    EXPECT_TRUE(f.scene().objects().empty()) << "a broken file yields no objects";
}

// The rows are matched to the letter, so rewording a message means changing its row. The "not
// json" row also holds the JSON library's own wording: its text is 9 characters long, so the input
// ends at column 10. In "parent loop" both objects belong to the loop, and the first error names
// b.
INSTANTIATE_TEST_SUITE_P(
    Table, SceneFileErrors,
    ::testing::Values(
        Broken{"not json", R"({"name": )",
               "assets/scenes/Broken.json: not valid JSON ([json.exception.parse_error.101] parse error at line 1, "
               "column 10: syntax error while parsing value - unexpected end of input; expected '[', '{', or a "
               "literal)"},
        Broken{"no objects", R"({"name": "s"})", "assets/scenes/Broken.json: the scene needs an \"objects\" list"},
        Broken{"unknown type", R"({"name": "s", "objects": [{"id": "w", "components": [{"type": "Flyer"}]}]})",
               "assets/scenes/Broken.json: object 'w': field 'components': unknown component type 'Flyer'"},
        Broken{"unknown field", R"({"name": "s", "objects": [{"id": "w", "components": [{"type": "Probe", "sped": 1}]}]})",
               "assets/scenes/Broken.json: object 'w': field 'Probe.sped': component Probe has no field 'sped'"},
        Broken{"wrong value type", R"({"name": "s", "objects": [{"id": "w", "components": [{"type": "Probe", "speed": "fast"}]}]})",
               "assets/scenes/Broken.json: object 'w': field 'Probe.speed': expected a number"},
        Broken{"missing reference", R"({"name": "s", "objects": [{"id": "w", "components": [{"type": "Probe", "other": "#ghost"}]}]})",
               "assets/scenes/Broken.json: object 'w': field 'Probe.other': no object with id 'ghost'"},
        Broken{"component reference to a plain object",
               R"({"name": "s", "objects": [{"id": "w", "components": [{"type": "Probe", "peer": "#e"}]}, {"id": "e"}]})",
               "assets/scenes/Broken.json: object 'w': field 'Probe.peer': object 'Object' has no component of the right type"},
        Broken{"unknown object key", R"({"name": "s", "objects": [{"id": "w", "colour": 1}]})",
               "assets/scenes/Broken.json: object 'w': field 'colour': unknown key"},
        Broken{"unknown layer", R"({"name": "s", "objects": [{"id": "w", "layer": "Lava"}]})",
               "assets/scenes/Broken.json: object 'w': field 'layer': unknown layer 'Lava' (layers are named in assets/project.json)"},
        Broken{"missing sound", R"({"name": "s", "objects": [{"id": "w", "components": [{"type": "Probe", "clip": "boom"}]}]})",
               "assets/scenes/Broken.json: object 'w': field 'Probe.clip': no sound 'boom' in assets/sound"},
        Broken{"bad enum", R"({"name": "s", "objects": [{"id": "w", "components": [{"type": "Probe", "mode": "fly"}]}]})",
               "assets/scenes/Broken.json: object 'w': field 'Probe.mode': expected one of \"walk\", \"run\""},
        Broken{"duplicate id", R"({"name": "s", "objects": [{"id": "w"}, {"id": "w"}]})",
               "assets/scenes/Broken.json: object 'w': field 'id': the id is used twice"},
        Broken{"parent loop", R"({"name": "s", "objects": [{"id": "a", "parent": "#b"}, {"id": "b", "parent": "#a"}]})",
               "assets/scenes/Broken.json: object 'b': field 'parent': the parent chain loops back to this object"}));

// The template's root points at its own child through other and peer, and at an object of the
// scene through targets. The first two must lead into each copy, the last must stay as it is.
TEST(Templates, SpawnCopiesDeeplyAndRemapsInternalReferences) {
    EngineFixture f;
    ASSERT_TRUE(f.load(R"({"name": "s",
      "objects": [{"id": "outside", "name": "Outside"}],
      "templates": [{"id": "pack", "name": "Pack", "components": [
                       {"type": "Probe", "label": "root", "speed": 4, "other": "#inner", "peer": "#inner/Probe",
                        "targets": ["#outside"]}],
                     "children": [{"id": "inner", "name": "Inner", "position": [0, 1],
                                   "components": [{"type": "Probe", "label": "inner"}]}]}]})")
                    .empty());
    // Turned by 90 degrees, the child's (0, 1) becomes (-1, 0); adding the copy's place (5, 0)
    // gives the (4, 0) expected below.
    SceneObject* a = f.scene().spawn("#pack", {5, 0, 0}, 90);
    // A second copy is needed to show that the two do not share a child.
    SceneObject* b = f.scene().spawn("#pack", {-5, 0, 0});
    ASSERT_TRUE(a && b);
    auto* pa = a->getComponent<Probe>();
    auto* pb = b->getComponent<Probe>();
    EXPECT_EQ(pa->speed, 4);
    SceneObject* innerA = pa->other.get();
    ASSERT_NE(innerA, nullptr);
    // The reference must lead to the child of this very copy, so its parent is compared as well.
    EXPECT_EQ(innerA->transform().parent(), &a->transform());
    EXPECT_EQ(pa->peer.get(), innerA->getComponent<Probe>());
    EXPECT_NE(pb->other.get(), innerA);
    EXPECT_EQ(pa->targets[0].get(), f.scene().find("Outside"));  // outside references stay
    // The child sits at (0, 1) in the copy's turned frame.
    EXPECT_NEAR(innerA->transform().position().x, 4, 1e-4);
    EXPECT_NEAR(innerA->transform().position().y, 0, 1e-4);
    // An unknown name gives null and a line in the log, so callers of spawn have to be ready for
    // null.
    EXPECT_EQ(f.scene().spawn("Nowhere", {}), nullptr);
    EXPECT_TRUE(f.log.contains("Template 'Nowhere' not found"));
}

// Counts the calls of the file loader to show that the second spawn works from what the first one
// read.
TEST(Templates, FileTemplatesAreLoadedOnFirstUse) {
    EngineFixture f;
    SceneFileLoader loader(f.types, STEPWISE_FIXTURES_DIR "/assets", f.layers);
    int loads = 0;
    // Gets the name as spawn was given it and adds folder and ending: "Spark" becomes
    // "templates/Spark.json". The counter and the loader are captured by reference, so spawning
    // must happen while both are in scope.
    f.templates.setFileLoader([&](const std::string& path, ObjectTree& out) {
        ++loads;
        std::vector<std::string> errors;
        return loader.loadTemplate("templates/" + path + ".json", out, errors);
    });
    SceneObject* s1 = f.scene().spawn("Spark", {1, 1, 0});
    SceneObject* s2 = f.scene().spawn("Spark", {2, 1, 0});
    ASSERT_TRUE(s1 && s2);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(s1->tag(), "Effect");
    EXPECT_EQ(s2->getComponent<Probe>()->label, "spark");
    // The copies share the loaded template but not their place; the first stands at (1, 1).
    EXPECT_EQ(s2->transform().position(), (Vec3{2, 1, 0}));
}

}  // namespace

namespace {

// Tags are declared like layers: one misspelt would match no rule and fail silently.
TEST(SceneFile, ATagTheProjectDoesNotDeclareIsAnError) {
    EngineFixture f;
    SceneFileLoader loader(f.types, STEPWISE_FIXTURES_DIR "/assets", f.layers);
    // From here on a tag outside this list is an error. Object v in the first scene gives no tag
    // and must still pass.
    loader.setTags({"Untagged", "Player"});
    LoadedScene scene;
    std::vector<std::string> errors;
    EXPECT_TRUE(loader.parseScene(R"({"name": "s", "objects": [{"id": "w", "tag": "Player"}, {"id": "v"}]})",
                                  "assets/scenes/Tags.json", scene, errors))
        << test::joinLines(errors);
    EXPECT_FALSE(loader.parseScene(R"({"name": "s", "objects": [{"id": "w", "tag": "Playr"}]})",
                                   "assets/scenes/Tags.json", scene, errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "assets/scenes/Tags.json: object 'w': field 'tag': unknown tag 'Playr' (tags are named in "
                         "assets/project.json)");
}

}  // namespace
