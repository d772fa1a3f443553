/*
 * Feeds out-of-range, mistyped, oversized and misplaced values to the readers of scenes, templates
 * and project files. Small helpers build the JSON as text, which allows numbers such as 1e999 that
 * no double can hold. Each bad row must be refused with a single line, and a counterpart test
 * loads values lying right on the limits. Another test follows a bad template through the template
 * store to the log.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "data/project.h"
#include "support/engine_fixture.h"
#include "support/headless.h"

namespace {

namespace fs = std::filesystem;

// keys is the inside of a JSON object, without braces. The id comes first because the messages
// name it as object 'thing' and because the table test recognises single objects by this
// beginning.
std::string objectWith(const std::string& keys) { return R"({"id": "thing", )" + keys + "}"; }
// The text goes straight between the list brackets, so several components separated by commas work
// too.
std::string componentOf(const std::string& component) {
    return objectWith(R"("components": [)" + component + "]");
}
// nested(2) gives "name": [[1]]. The object and the scene around it add levels of their own to the
// ones counted here.
std::string nested(int levels) {
    return R"("name": )" + std::string(levels, '[') + "1" + std::string(levels, ']');
}
// Top-level objects each hung under the one before: a chain no JSON nesting limit sees.
std::string parentChain(int length) {
    // parentChain(3) gives o0 without a parent, o1 under #o0 and o2 under #o1, side by side in the
    // text. The nesting appears when the parents are resolved, so it needs a limit apart from the
    // one on JSON depth.
    std::string out;
    for (int i = 0; i < length; ++i) {
        if (i) out += ",";
        out += R"({"id": "o)" + std::to_string(i) + "\"" +
               (i ? R"(, "parent": "#o)" + std::to_string(i - 1) + "\"" : std::string()) + "}";
    }
    return out;
}

// The same object again and again, as a copy-and-paste gone too far.
std::string copies(int n) {
    // The copies carry no id, so they share a name without clashing over an id. No comma follows
    // the last, which lets callers join the text to other objects.
    std::string out;
    for (int i = 0; i < n; ++i) out += std::string(i ? "," : "") + R"({"name": "Copy", "position": [0, 0]})";
    return out;
}

struct BadValue {
    const char* what;
    std::string object;  // one object of a scene, or several for the chain
    std::string says;    // the line starts with the file and object; this is the rest
};

// Shows a row by its label alone; the object text can be huge, as with the 16384 copies.
void PrintTo(const BadValue& b, std::ostream* os) { *os << b.what; }

// Several rows sit just past a limit. 2147483648 is one more than the largest int, and 4294967296
// is 2 to the power 32, which would turn into 0 if cut to 32 bits. The 16384 children together
// with their parent make 16385 objects, one too many. The row with 1e999 expects no object or
// field in its message, because the number already fails while the text is being parsed. Texts in
// says may be cut short, since the test searches for them inside the line.
const BadValue kBadValues[] = {
    {"a whole number too large for an int", componentOf(R"({"type": "SpriteRenderer", "order": 1e20})"),
     "object 'thing': field 'SpriteRenderer.order': expected a whole number from -2147483648 to 2147483647"},
    {"a whole number just past an int", componentOf(R"({"type": "SpriteRenderer", "order": 2147483648})"),
     "object 'thing': field 'SpriteRenderer.order': expected a whole number from"},
    {"a number too large for any number field", componentOf(R"({"type": "Camera", "orthographicSize": 1e300})"),
     "object 'thing': field 'Camera.orthographicSize': expected a number from -1000000 to 1000000"},
    {"a position far out", objectWith(R"("position": [1e30, 0])"),
     "object 'thing': field 'position': expected [x, y] or [x, y, z] with numbers from -1000000 to 1000000"},
    {"a scale far out", objectWith(R"("scale": [1, 1e12])"), "object 'thing': field 'scale': expected [x, y] with numbers"},
    {"a layer number past 32 bits", objectWith(R"("layer": 4294967296)"), "object 'thing': field 'layer': expected a layer"},
    {"a layer mask past 32 bits", componentOf(R"({"type": "Player", "whatIsGround": 4294967296})"),
     "object 'thing': field 'Player.whatIsGround': expected a list of layer names"},
    {"a particle count that would fill the memory", componentOf(R"({"type": "ParticleBurst", "count": 1000000})"),
     "object 'thing': field 'ParticleBurst.count': expected a number from 0 to 1000"},
    {"a wrong type", componentOf(R"({"type": "SpriteRenderer", "order": "top"})"),
     "object 'thing': field 'SpriteRenderer.order': expected a whole number"},
    {"a number beyond any double", componentOf(R"({"type": "Camera", "orthographicSize": 1e999})"),
     "a number is out of range ("},
    {"values nested too deep", objectWith(nested(70)), "lists and objects nest deeper than 64 levels"},
    {"objects chained too deep", parentChain(40), "field 'parent': objects nest deeper than 32 levels"},
    {"more objects than a file may hold", objectWith(R"("children": [)" + copies(16384) + "]"),
     "more than 16384 objects (children and templates included)"},
    // What Box2D cannot take well.
    {"a huge mass", componentOf(R"({"type": "RigidBody", "mass": 1e30})"),
     "object 'thing': field 'RigidBody.mass': expected a number from"},
    {"a mass below the physics bound", componentOf(R"({"type": "RigidBody", "mass": 0.0001})"),
     "object 'thing': field 'RigidBody.mass': the mass must be above 0, from 0.001 to 1000000"},
    {"a fast body", componentOf(R"({"type": "RigidBody", "velocity": [5000, 0]})"),
     "object 'thing': field 'RigidBody.velocity': expected numbers from -1000 to 1000"},
    {"a spinning body", componentOf(R"({"type": "RigidBody", "angularVelocity": 1e5})"),
     "object 'thing': field 'RigidBody.angularVelocity': expected numbers from -36000 to 36000"},
    {"a strong gravity scale", componentOf(R"({"type": "RigidBody", "gravityScale": 500})"),
     "object 'thing': field 'RigidBody.gravityScale': expected a number from -100 to 100"},
    {"a huge box", componentOf(R"({"type": "BoxCollider", "size": [5000, 1]})"),
     "object 'thing': field 'BoxCollider.size': a box can be at most 1000 wide and high"},
    {"a huge circle", componentOf(R"({"type": "CircleCollider", "radius": 1e5})"),
     "object 'thing': field 'CircleCollider.radius': a circle's radius can be at most 1000"},
    {"a far polygon point", componentOf(R"({"type": "PolygonCollider", "points": [[0, 0], [1, 0], [0, 5000]]})"),
     "object 'thing': field 'PolygonCollider.points': point 3 is farther than 1000 from the centre"},
    {"a bounciness that adds energy", componentOf(R"({"type": "BoxCollider", "material": {"bounciness": 3}})"),
     "object 'thing': field 'BoxCollider.material': bounciness: expected a number from 0 to 1"},
    // Names of assets stay inside the assets folder.
    {"a picture outside the assets", componentOf(R"({"type": "SpriteRenderer", "sprite": "/dev/zero"})"),
     "field 'SpriteRenderer.sprite': '/dev/zero' is no file of assets/art: the name is a path of its own"},
    {"a sound above the assets", componentOf(R"({"type": "AudioSource", "clip": "../../secret"})"),
     "field 'AudioSource.clip': '../../secret' is no file of assets/sound: the name must stay inside its folder"},
    {"a template name past any file system", componentOf(R"({"type": "Player", "jumpEffect": ")" + std::string(5000, 'x') + "\"}"),
     "field 'Player.jumpEffect': 'xxxxxxxx"},
    {"a controller outside the assets", componentOf(R"({"type": "Animator", "controller": "../../../etc/passwd"})"),
     "field 'Animator.controller': no controller of assets/anim: the name must stay inside its folder"},
    {"a fast motor", componentOf(R"({"type": "HingeJoint", "motorSpeed": 1e5})"),
     "object 'thing': field 'HingeJoint.motorSpeed': expected a number from -36000 to 36000"},
};

class BadValues : public ::testing::TestWithParam<BadValue> {};

// The same reader takes scenes and templates (a template is also read when first spawned):
// one line naming file, object and field, and nothing of the file is built.
TEST_P(BadValues, OneLineNamingFileObjectAndFieldAndNothingBuilt) {
    test::HeadlessGame g;
    sw::LoadedScene scene;
    std::vector<std::string> errors;
    const std::string text = R"({"name": "Bad", "objects": [)" + GetParam().object + "]}";
    EXPECT_FALSE(g.host.loader->parseScene(text, "assets/scenes/Bad.json", scene, errors));
    // The count guards against follow-up messages. ASSERT is needed here because errors[0] is read
    // next and would be out of bounds in an empty list.
    ASSERT_EQ(errors.size(), 1u) << test::joinLines(errors);
    // rfind with position 0 can match at the very start alone, so this tests for a prefix.
    EXPECT_EQ(errors[0].rfind("assets/scenes/Bad.json: ", 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find(GetParam().says), std::string::npos) << errors[0];
    EXPECT_TRUE(scene.objects.objects.empty());

    // Rows built by objectWith begin with this text and are one object, which is also a valid
    // template shape. The parent chain begins with o0 and holds many objects, so it is tested as a
    // scene and stops here.
    if (GetParam().object.rfind(R"({"id": "thing")", 0) != 0) return;  // a chain is no single template
    sw::ObjectTree tree;
    // The line from the scene is still in the list and would upset the count of one below.
    errors.clear();
    // A template file is the object itself, so the text goes in without the name and objects list
    // that a scene has around it.
    EXPECT_FALSE(g.host.loader->parseTemplate(GetParam().object, "assets/templates/Bad.json", tree, errors));
    ASSERT_EQ(errors.size(), 1u) << test::joinLines(errors);
    EXPECT_NE(errors[0].find(GetParam().says), std::string::npos) << errors[0];
}

INSTANTIATE_TEST_SUITE_P(Table, BadValues, ::testing::ValuesIn(kBadValues));

TEST(BadValues, ValuesAtTheBoundsStillLoad) {
    test::HeadlessGame g;
    sw::LoadedScene scene;
    std::vector<std::string> errors;
    // Places values on their limits, which are therefore inclusive, and fills the object count
    // exactly: 1 thing, a chain of 32 and 16384 - 33 = 16351 copies make 16384. The chain of 32 is
    // also the deepest that is allowed.
    const std::string text = R"({"name": "Edge", "objects": [)" +
                             componentOf(R"({"type": "RigidBody", "mass": 1000000, "velocity": [-1000, 1000],
                                            "gravityScale": -100},
                                           {"type": "CircleCollider", "radius": 1000},
                                           {"type": "SpriteRenderer", "order": -2147483648},
                                           {"type": "ParticleBurst", "count": 1000}, {"type": "Camera",
                                            "orthographicSize": 1000000})") +
                             "," + parentChain(32) + "," + copies(16384 - 33) + "]}";
    EXPECT_TRUE(g.host.loader->parseScene(text, "edge", scene, errors)) << test::joinLines(errors);
    EXPECT_EQ(scene.objects.objects.size(), 16384u);
}

// A template spawned in play is read then; a bad one logs its line and spawns nothing.
TEST(BadValues, ABadTemplateFileSpawnsNothingAndSaysWhy) {
    test::EngineFixture f;
    // Stands in for reading a file: whatever path is asked for, the same faulty text is parsed
    // with the fixture's own types and layers. The path goes into the name used in messages, so
    // Effects/Spark appears there as assets/templates/Effects/Spark.json.
    f.templates.setFileLoader([&](const std::string& path, sw::ObjectTree& out) {
        sw::SceneFileLoader loader(f.types, STEPWISE_FIXTURES_DIR "/assets", f.layers);
        std::vector<std::string> errors;
        const bool ok = loader.parseTemplate(R"({"name": "Spark", "position": [0, 1e999]})",
                                             "assets/templates/" + path + ".json", out, errors);
        // The reader just collects its lines; this step brings them into the log, where the test
        // looks for exactly one. Returning false then makes get() give a null pointer.
        for (const auto& e : errors) f.log.error(e);
        return ok;
    });
    EXPECT_EQ(f.templates.get("Effects/Spark"), nullptr);
    ASSERT_EQ(f.log.entries().size(), 1u);
    EXPECT_EQ(f.log.entries()[0].text.rfind("assets/templates/Effects/Spark.json: a number is out of range (", 0), 0u);
}

// project and build are the contents of the two files. An empty build means that the test writes a
// valid list of one scene, so that the fault in project is the only one.
struct BadProject {
    const char* what;
    std::string project, build, says;
};

void PrintTo(const BadProject& b, std::ostream* os) { *os << b.what; }

class BadProjects : public ::testing::TestWithParam<BadProject> {};

TEST_P(BadProjects, AreRefusedWithOneLineAndNoException) {
    test::TempDir dir;
    // Both streams are temporaries that close at the end of their statement, so the files are
    // complete on disk before load() reads them.
    std::ofstream(dir.path / "project.json") << GetParam().project;
    std::ofstream(dir.path / "build.json")
        << (GetParam().build.empty() ? R"({"scenes": [{"name": "A", "file": "A.json"}]})" : GetParam().build);
    sw::Project p;
    std::vector<std::string> errors;
    // An exception leaving load() would fail the test as well, so bad JSON has to come back as
    // false with a line in errors.
    EXPECT_FALSE(p.load(dir.path, errors));
    ASSERT_EQ(errors.size(), 1u) << test::joinLines(errors);
    EXPECT_NE(errors[0].find(GetParam().says), std::string::npos) << errors[0];
}

// Rows with a faulty build list use {} as the project, which has to pass by itself for the single
// error to come from the list. With a step of 1e-9 a frame of 1/60 second would take over 16
// million physics steps. The default of 4294967296 would become 0, a valid level index, if cut to
// 32 bits, so it must be checked at full width. Quality levels are counted from 1 in the messages,
// although the default is an index from 0.
INSTANTIATE_TEST_SUITE_P(
    Table, BadProjects,
    ::testing::Values(
        BadProject{"a step that would hang the frame", R"({"physicsStep": 1e-9})", "",
                   "\"physicsStep\": expected seconds from 0.002 to 0.1"},
        BadProject{"a gravity beyond a double", R"({"gravity": [0, -1e999]})", "", "a number is out of range"},
        BadProject{"a huge gravity", R"({"gravity": [0, -1e9]})", "", "\"gravity\": expected [x, y] with numbers"},
        BadProject{"a quality share of the wrong type",
                   R"({"quality": {"levels": [{"name": "Low", "particles": "few"}]}})", "",
                   "quality level 1: \"particles\": expected a number from 0 to 1"},
        BadProject{"a quality flag of the wrong type",
                   R"({"quality": {"levels": [{"name": "Low", "antiAliasing": 1}]}})", "",
                   "quality level 1: \"antiAliasing\": expected true or false"},
        BadProject{"a quality default past an int",
                   R"({"quality": {"levels": [{"name": "Low"}], "default": 4294967296}})", "",
                   "\"default\" is not a level's index"},
        BadProject{"a quality default of the wrong type",
                   R"({"quality": {"levels": [{"name": "Low"}], "default": "Low"}})", "",
                   "\"default\" is not a level's index"},
        BadProject{"a scene file outside the assets", "{}",
                   R"({"scenes": [{"name": "A", "file": "../../../etc/passwd"}]})",
                   "scene 'A': \"file\": the name must stay inside its folder"},
        BadProject{"a build list nested too deep", "{}",
                   R"({"scenes": )" + std::string(100, '[') + std::string(100, ']') + "}", "nest deeper than 64"}));

}  // namespace
