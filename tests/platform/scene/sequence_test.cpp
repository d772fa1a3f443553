/*
 * Checks sequences, the coroutines a component starts and the scene resumes frame by frame until
 * they finish or their owner goes away. Runner's sequences raise a counter around each kind of
 * wait, so the tests can tell from steps how far one has run. Starting one runs it at once up to
 * its first wait; the frames after that carry it on. The scene's sequenceCount shows whether a
 * finished or ended sequence has really been let go.
 */
#include <gtest/gtest.h>

#include "support/engine_fixture.h"

using namespace sw;
using test::EngineFixture;

namespace {

// Runs sequences and counts how far they got.
class Runner : public Component {
public:
    int steps = 0;
    bool flag = false;
    Sequence waitThenStep(double seconds) {
        co_await WaitSeconds{seconds};
        ++steps;
    }
    // Counts before it waits, so the first step falls inside startSequence and each later one
    // needs a frame: n = 3 gives 1 at once and 3 after two frames.
    Sequence everyFrame(int n) {
        for (int i = 0; i < n; ++i) {
            ++steps;
            co_await NextFrame{};
        }
    }
    Sequence untilFlag() {
        // The condition reads the member through this, so a later change of flag is seen; the
        // component has to exist as long as the sequence can run.
        co_await WaitUntil{[this] { return flag; }};
        ++steps;
    }
};

TEST(Sequences, WaitGameSecondsNextFrameAndConditions) {
    EngineFixture f;
    auto& r = f.scene().createObject("r").addComponent<Runner>();
    f.frames(1);
    r.startSequence(r.waitThenStep(1.0));
    // 59 frames of 1/60 s fall just short of the second; one more completes it.
    f.frames(59);
    EXPECT_EQ(r.steps, 0);
    f.frames(1);
    EXPECT_EQ(r.steps, 1);
    EXPECT_EQ(f.scene().sequenceCount(), 0u);

    r.steps = 0;
    r.startSequence(r.everyFrame(3));
    EXPECT_EQ(r.steps, 1);  // runs at once up to its first wait
    f.frames(1);
    EXPECT_EQ(r.steps, 2);
    // More frames than are needed: the count has to stop at 3 once the loop is done.
    f.frames(5);
    EXPECT_EQ(r.steps, 3);

    r.steps = 0;
    r.startSequence(r.untilFlag());
    f.frames(10);
    EXPECT_EQ(r.steps, 0);
    r.flag = true;
    f.frames(1);
    EXPECT_EQ(r.steps, 1);
}

TEST(Sequences, GameTimeWaitsStandStillAtTimeScaleZero) {
    EngineFixture f;
    auto& r = f.scene().createObject("r").addComponent<Runner>();
    f.frames(1);
    r.startSequence(r.waitThenStep(0.5));
    f.engine.time().timeScale = 0;
    // Ten seconds of frames, but none of game time, so the whole 0.5 s is still to come: exactly
    // 30 frames once the scale is 1 again.
    f.frames(600);
    EXPECT_EQ(r.steps, 0);
    f.engine.time().timeScale = 1;
    f.frames(30);
    EXPECT_EQ(r.steps, 1);
}

enum class Ending { deactivated, parentDeactivated, destroyed, sceneUnloaded };

class SequenceEnding : public ::testing::TestWithParam<Ending> {};

TEST_P(SequenceEnding, NothingRunsAfterTheOwnerIsGone) {
    EngineFixture f;
    SceneObject& parent = f.scene().createObject("parent");
    auto& r = f.scene().createObject("r", &parent).addComponent<Runner>();
    f.frames(1);
    // Long enough not to run out during the test, so a counter that stands still means the
    // sequence was ended.
    r.startSequence(r.everyFrame(1000));
    f.frames(3);
    const int before = r.steps;
    switch (GetParam()) {
        case Ending::deactivated: r.object().setActive(false); break;
        case Ending::parentDeactivated: parent.setActive(false); break;
        case Ending::destroyed: f.scene().destroy(parent); break;
        case Ending::sceneUnloaded: f.scene().unloadAll(); break;
    }
    // The component outlives only the two deactivations. After the other two endings r refers to
    // an object that is gone, so it must not be read and the sequence count alone is checked.
    const bool alive = GetParam() == Ending::deactivated || GetParam() == Ending::parentDeactivated;
    f.frames(5);
    if (alive) {
        EXPECT_EQ(r.steps, before);
        // Made active again, it does not pick up where it was: the sequence has ended.
        r.object().setActive(true);
        parent.setActive(true);
        f.frames(5);
        EXPECT_EQ(r.steps, before);
    }
    EXPECT_EQ(f.scene().sequenceCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Endings, SequenceEnding,
                         ::testing::Values(Ending::deactivated, Ending::parentDeactivated, Ending::destroyed,
                                           Ending::sceneUnloaded));

TEST(Sequences, ASequenceBuiltByOneComponentBelongsToTheOneThatRunsIt) {
    EngineFixture f;
    auto& builder = f.scene().createObject("builder").addComponent<Runner>();
    auto& runner = f.scene().createObject("runner").addComponent<Runner>();
    f.frames(1);
    // The coroutine belongs to builder, so it raises builder's counter even though runner owns its
    // run. That lets builder.steps show whether the sequence still goes on after runner is
    // destroyed.
    runner.startSequence(builder.everyFrame(1000));
    f.frames(2);
    f.scene().destroy(runner.object());
    f.frames(1);
    // Read after the frame that carries out the destruction, because the sequence may still
    // advance during that frame.
    const int steps = builder.steps;
    f.frames(5);
    EXPECT_EQ(builder.steps, steps);
    EXPECT_EQ(f.scene().sequenceCount(), 0u);

    // And the other way round: the builder going away does not end the runner's sequence.
    auto& runner2 = f.scene().createObject("runner2").addComponent<Runner>();
    auto& builder2 = f.scene().createObject("builder2").addComponent<Runner>();
    f.frames(1);
    runner2.startSequence(runner2.everyFrame(1000));
    builder2.object().setActive(false);
    f.frames(3);
    EXPECT_EQ(f.scene().sequenceCount(), 1u);
}

}  // namespace
