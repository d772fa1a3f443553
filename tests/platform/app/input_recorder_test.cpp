#include <gtest/gtest.h>

#include "app/input_script.h"
#include "input/input.h"
#include "render/draw_list.h"
#include "support/headless.h"

namespace {

struct RecordedScreen {
    const char* name;
    int width, height;
    float x, y;          // where the pointer went down in the window
    float wantX, wantY;  // where the recording puts it on the headless screen
    bool told;           // the recording says it was made on another screen
};

class RecorderScreens : public ::testing::TestWithParam<RecordedScreen> {};

// Places are written for the headless screen the file replays on; a window of another size is
// scaled to it and named, since turns by dragging count pixels and would replay otherwise.
TEST_P(RecorderScreens, PlacesAreScaledAndAnotherScreenIsNamed) {
    const RecordedScreen& c = GetParam();
    test::TempDir dir;
    sw::Input input;
    sw::Screen screen{c.width, c.height};
    sw::InputRecorder recorder(input, screen, (dir.path / "r.json").string(), [] { return std::int64_t{5}; });
    input.pointerMoved({c.x, c.y});
    input.pointerButton(true);
    ASSERT_FALSE(recorder.steps().empty());
    const sw::ScriptStep& s = recorder.steps().back();
    EXPECT_FLOAT_EQ(s.position.x, c.wantX);
    EXPECT_FLOAT_EQ(s.position.y, c.wantY);
    EXPECT_TRUE(s.down);
    EXPECT_EQ(recorder.otherScreen().width, c.told ? c.width : 0);
    EXPECT_EQ(recorder.otherScreen().height, c.told ? c.height : 0);
}

INSTANTIATE_TEST_SUITE_P(Table, RecorderScreens,
                         ::testing::Values(RecordedScreen{"HeadlessSize", 1920, 1080, 300, 200, 300, 200, false},
                                           RecordedScreen{"SmallerWindow", 1280, 720, 300, 200, 450, 300, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
