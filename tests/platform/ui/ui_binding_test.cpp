/*
 * Tests bindings, the entries in a scene file that tie a widget's event to a named operation of a
 * component. BindingFixture registers Recorder and its operations, so a loaded scene can name
 * them, and Recorder writes down each call it gets. The tests then click a button or set a value
 * and compare the list of calls, or load a faulty binding and compare the error that load returns.
 */
#include <gtest/gtest.h>

#include "data/field_traits.h"
#include "support/headless.h"
#include "ui/dropdown.h"
#include "ui/slider.h"
#include "ui_fixture.h"

using namespace sw;

namespace {

// Writes down every operation called on it, with its argument.
class Recorder : public Component {
public:
    // Kept in call order and compared as a whole, so a missing, extra or misplaced call fails a
    // test.
    std::vector<std::string> calls;
    void Ping() { calls.push_back("Ping"); }
    void Count(int n) { calls.push_back("Count " + std::to_string(n)); }
    // std::to_string writes six decimals, which is why 2.5 is expected as "Weigh 2.500000".
    void Weigh(float f) { calls.push_back("Weigh " + std::to_string(f)); }
    void Toggle(bool b) { calls.push_back(b ? "Toggle on" : "Toggle off"); }
    void Say(const std::string& s) { calls.push_back("Say " + s); }
};

struct BindingFixture : test::UiFixture {
    // Registration has to come before any load, because scenes refer to the type and its
    // operations by these strings; an operation not listed here, such as "Explode", is a load
    // error.
    BindingFixture() {
        registerType<Recorder>(types, "Recorder")
            .op("Ping", &Recorder::Ping)
            .op("Count", &Recorder::Count)
            .op("Weigh", &Recorder::Weigh)
            .op("Toggle", &Recorder::Toggle)
            .op("Say", &Recorder::Say);
    }
    // Returns the load errors; an empty list means the scene loaded.
    std::vector<std::string> loadFixture() {
        return load(test::readText(STEPWISE_FIXTURES_DIR "/ui/bindings.json"), "ui/bindings.json");
    }
    // Dereferences without a check, so call it only after a good load and while Target still
    // exists.
    Recorder& recorder() { return *scene().find("Target")->getComponent<Recorder>(); }
};

TEST(UiBinding, AButtonCallsItsOperationsByNameWithEveryArgumentKind) {
    BindingFixture f;
    ASSERT_EQ(f.loadFixture(), std::vector<std::string>{});
    Button& button = f.button("Canvas/Every");
    // Added after the load, so it comes behind the bindings from the scene and its entry is the
    // last in the list.
    button.addListener([&] { f.recorder().calls.push_back("code listener"); });
    button.click();
    EXPECT_EQ(f.recorder().calls, (std::vector<std::string>{"Ping", "Count 3", "Weigh 2.500000", "Weigh 4.000000",
                                                            "Toggle on", "Say hello", "code listener"}));
}

TEST(UiBinding, ValueEventsPassTheNewValueToBindingsWithoutAnArgument) {
    BindingFixture f;
    ASSERT_EQ(f.loadFixture(), std::vector<std::string>{});
    // The slider's 7.5 goes to Weigh, whose binding gives no argument; Ping takes none, and Say
    // gets the fixed "slid" from its own binding instead of the value.
    f.scene().find("Canvas/Volume")->getComponent<Slider>()->setValue(7.5f);
    EXPECT_EQ(f.recorder().calls, (std::vector<std::string>{"Weigh 7.500000", "Ping", "Say slid"}));
    f.recorder().calls.clear();
    // The dropdown passes an int: Count takes 2 as it is, and Weigh gets it widened to 2.000000.
    f.scene().find("Canvas/Level")->getComponent<Dropdown>()->setValue(2);
    EXPECT_EQ(f.recorder().calls, (std::vector<std::string>{"Count 2", "Weigh 2.000000"}));
}

TEST(UiBinding, ADestroyedTargetIsSkipped) {
    BindingFixture f;
    ASSERT_EQ(f.loadFixture(), std::vector<std::string>{});
    // A frame runs between this and the click, so the button is clicked when its target is already
    // gone.
    f.scene().destroy(*f.scene().find("Target"));
    f.frames(1);
    Button& button = f.button("Canvas/Every");
    int heard = 0;
    button.addListener([&] { ++heard; });
    button.click();
    // The dead target neither stops the listeners after it nor writes to the log.
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(f.log.entries().empty());
}

struct BadBinding {
    const char* what;
    // One JSON entry for the onClick list, put into the scene text by the test.
    const char* binding;
    // Only the end of the expected error; the part naming file, object and field is the same for
    // all cases and is added in the test.
    const char* message;
};

class UiBindingErrors : public ::testing::TestWithParam<BadBinding> {};

TEST_P(UiBindingErrors, AreLoadErrorsNamingTheFileObjectFieldAndOperation) {
    BindingFixture f;
    // The text breaks off inside the onClick list. The binding goes in there, and the tail closes
    // the list, the button, the components, the object, the objects and the scene in turn. The
    // error names the object by its id 'go', not by its name 'Go'.
    const std::string text = R"({"name": "s", "objects": [{"id": "target", "components": [{"type": "Recorder"}]},
        {"id": "go", "name": "Go", "components": [{"type": "Button", "onClick": [)" +
                             std::string(GetParam().binding) + "]}]}]}";
    const auto errors = f.load(text, "assets/scenes/Menu.json");
    ASSERT_EQ(errors.size(), 1u) << GetParam().what;
    EXPECT_EQ(errors.front(), std::string("assets/scenes/Menu.json: object 'go': field 'Button.onClick': ") +
                                  GetParam().message)
        << GetParam().what;
}

// Arguments are not bent to fit: 1.5 for an int is refused rather than cut to 1, and a click has
// no value of its own that could stand in for a missing argument.
INSTANTIATE_TEST_SUITE_P(
    UiCases, UiBindingErrors,
    ::testing::Values(
        BadBinding{"unknown operation", R"({"target": "#target/Recorder", "operation": "Explode"})",
                   "component Recorder has no public operation 'Explode'"},
        BadBinding{"argument of the wrong kind", R"({"target": "#target/Recorder", "operation": "Count", "argument": "three"})",
                   "operation Recorder.Count takes int, but the binding gives string"},
        BadBinding{"a click passes nothing", R"({"target": "#target/Recorder", "operation": "Say"})",
                   "operation Recorder.Say takes string, but the binding gives no \"argument\""},
        BadBinding{"a float for an int", R"({"target": "#target/Recorder", "operation": "Count", "argument": 1.5})",
                   "operation Recorder.Count takes int, but the binding gives float"},
        BadBinding{"missing component", R"({"target": "#target/Slider", "operation": "SetValue"})",
                   "object 'Object' has no component Slider"},
        BadBinding{"no such object", R"({"target": "#nobody/Recorder", "operation": "Ping"})",
                   "no object with id 'nobody'"},
        BadBinding{"target without a type", R"({"target": "#target", "operation": "Ping"})",
                   "a binding names its \"target\" as \"#id/Type\""},
        BadBinding{"unknown key", R"({"target": "#target/Recorder", "operation": "Ping", "arg": 1})",
                   "a binding has no key 'arg' (target, operation, argument)"}));

TEST(UiBinding, ValueEventsCheckWhatTheyPass) {
    BindingFixture f;
    // With no argument in the binding, Count would get the slider's float. Widening an int to a
    // float is allowed, but not the reverse, and this is found at load, before the slider is ever
    // moved.
    const auto errors = f.load(R"({"name": "s", "objects": [{"id": "target", "components": [{"type": "Recorder"}]},
        {"id": "volume", "components": [{"type": "Slider", "onValueChanged": [
          {"target": "#target/Recorder", "operation": "Count"}]}]}]})");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors.front().find("operation Recorder.Count takes int, but this event passes float"), std::string::npos)
        << errors.front();
}

TEST(UiBinding, ASpawnedCopyCallsIntoItsOwnCopy) {
    BindingFixture f;
    // The binding targets its own template by id. Each spawned copy must have that reference
    // turned to itself; otherwise a click on one row would act on another.
    ASSERT_EQ(f.load(R"({"name": "s", "objects": [], "templates": [{"id": "row", "name": "Row", "components": [
        {"type": "Recorder"}, {"type": "Button", "onClick": [{"target": "#row/Recorder", "operation": "Ping"}]}]}]})"),
              std::vector<std::string>{});
    SceneObject* a = f.scene().spawn("#row", {});
    SceneObject* b = f.scene().spawn("#row", {});
    ASSERT_TRUE(a && b);
    a->getComponent<Button>()->click();
    EXPECT_EQ(a->getComponent<Recorder>()->calls, std::vector<std::string>{"Ping"});
    EXPECT_TRUE(b->getComponent<Recorder>()->calls.empty());
}

}  // namespace
