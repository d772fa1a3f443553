/*
 * Checks when a scene calls its components and how objects and components come, go and are found.
 * Probe components write entries such as "start:A" into a shared journal, and the tests run frames
 * and then compare the journal's order or counts. The default frame is 1/60 s, which the
 * delayed-call test relies on when it counts frames. Tests that look at a single frame clear the
 * journal just before it. Destroy requests are followed by at least one frame before the result is
 * checked, because they are carried out at the frame's end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "support/engine_fixture.h"

using namespace sw;
using test::EngineFixture;
using test::Probe;

namespace {

// The label is set after addComponent returns, so an entry journaled during that call cannot carry
// it.
Probe& probe(SceneObject& o, const std::string& label) {
    auto& p = o.addComponent<Probe>();
    p.label = label;
    return p;
}

// Keeps the entries that begin with the prefix, in journal order. Calling rfind with position 0
// looks at the start of the string alone, so "start" picks "start:A" but not an entry with the
// word further in.
std::vector<std::string> only(const std::vector<std::string>& j, const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& e : j)
        if (e.rfind(prefix, 0) == 0) out.push_back(e);
    return out;
}

// A missing entry gives the size of the journal, which is past every real index, so it fails the
// check when it stands on the smaller side of EXPECT_LT.
std::ptrdiff_t indexOf(const std::vector<std::string>& j, const std::string& e) {
    return std::find(j.begin(), j.end(), e) - j.begin();
}

TEST(SceneLifecycle, StartsComeAfterEveryCreatedCallAndBeforeTheFirstFrame) {
    EngineFixture f;
    std::vector<std::string> text = {R"({"name": "s", "objects": [
        {"id": "a", "components": [{"type": "Probe", "label": "A"}]},
        {"id": "b", "components": [{"type": "Probe", "label": "B"}]}]})"};
    ASSERT_TRUE(f.load(text[0]).empty());
    EXPECT_EQ(Probe::journal(), (std::vector<std::string>{"awake:A", "awake:B"}));
    f.frames(1);
    const auto& j = Probe::journal();
    // B is the last to start and A the first to update, so this one comparison covers both
    // components.
    EXPECT_LT(indexOf(j, "start:B"), indexOf(j, "update:A"));
    EXPECT_EQ(only(j, "start"), (std::vector<std::string>{"start:A", "start:B"}));
    EXPECT_EQ(only(j, "update"), (std::vector<std::string>{"update:A", "update:B"}));
}

// The journal is not cleared between the frames, so the counts add up: 2, then 2 + 1 = 3, then 3 +
// 16 = 19.
TEST(SceneLifecycle, PhysicsStepsFollowTheScaledClockAndTheCap) {
    EngineFixture f;
    probe(f.scene().createObject("a"), "A");
    f.frames(1, 0.05);  // 2 steps of 0.02, 0.01 left over
    EXPECT_EQ(only(Probe::journal(), "fixed").size(), 2u);
    f.frames(1, 0.01);  // the left-over and this make one more
    EXPECT_EQ(only(Probe::journal(), "fixed").size(), 3u);
    f.frames(1, 5.0);   // capped at 1/3 s: 16 steps, with 0.0133 carried over
    EXPECT_EQ(only(Probe::journal(), "fixed").size(), 19u);
    EXPECT_NEAR(f.engine.time().deltaTime, 1.0 / 3.0, 1e-12);
    // At scale 0 ten frames add no game time, so the 0.0133 s carried over never grows into a step
    // and the count stays at 19.
    f.engine.time().timeScale = 0;
    f.frames(10, 0.1);
    EXPECT_EQ(only(Probe::journal(), "fixed").size(), 19u);
    EXPECT_EQ(f.engine.time().deltaTime, 0);
}

// A small step or a huge time scale must not make one frame run steps without end.
TEST(SceneLifecycle, OneFrameRunsAtMostTheStepCapAndDropsTheRest) {
    // With a step of 0.002 the first frame asks for about 166 steps and is cut at the cap. The
    // second asks for 0.01667 / 0.002 = 8.3, so exactly 8 shows that the surplus was dropped; any
    // whole step kept back would raise the count. A scale that is not a number counts as no time
    // at all.
    struct Case {
        double step, timeScale;
        std::size_t steps;  // in the first frame of 1/3 s, then in a frame of 1/60 s
        std::size_t next;
    } cases[] = {{0.002, 1, Time::kMaxPhysicsSteps, 8}, {0.02, 1e12, Time::kMaxPhysicsSteps, 20},
                 {0.02, std::numeric_limits<double>::infinity(), 20, 20}, {0.02, std::nan(""), 0, 0}};
    for (const Case& c : cases) {
        // Both values are added to failure messages, as neither alone identifies the case: three
        // of them share the step 0.02.
        SCOPED_TRACE(c.step);
        SCOPED_TRACE(c.timeScale);
        EngineFixture f;
        probe(f.scene().createObject("a"), "A");
        f.engine.time().fixedDeltaTime = c.step;
        f.engine.time().timeScale = c.timeScale;
        f.frames(1, 1.0 / 3.0);
        EXPECT_EQ(only(Probe::journal(), "fixed").size(), c.steps);
        // Cleared so that the next count covers the second frame alone.
        Probe::journal().clear();
        f.frames(1, 1.0 / 60.0);
        EXPECT_EQ(only(Probe::journal(), "fixed").size(), c.next) << "nothing left over from the capped frame";
        // Holds for the infinite and not-a-number scales too; one bad value added to the running
        // time would spoil it for good.
        EXPECT_TRUE(std::isfinite(f.engine.time().time));
    }
}

TEST(SceneLifecycle, InactiveObjectsAreCreatedWhenFirstActivatedAndDisabledOnesStartWhenEnabled) {
    EngineFixture f;
    SceneObject& parent = f.scene().createObject("parent");
    // Switched off before the child exists, so C is added below an inactive parent and its awake
    // call has to wait. D sits on an active object and is merely disabled, which puts off its
    // start.
    parent.setActive(false);
    SceneObject& child = f.scene().createObject("child", &parent);
    probe(child, "C");
    Probe& d = probe(f.scene().createObject("d"), "D");
    d.setEnabled(false);
    f.frames(2);
    EXPECT_EQ(std::count(Probe::journal().begin(), Probe::journal().end(), "awake:C"), 0);
    EXPECT_EQ(std::count(Probe::journal().begin(), Probe::journal().end(), "start:D"), 0);
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());

    parent.setActive(true);
    // Checked without running a frame: the awake call happens inside setActive, while start waits
    // for the next frame.
    EXPECT_EQ(Probe::journal().back(), "awake:C");
    d.setEnabled(true);
    f.frames(1);
    const auto& j = Probe::journal();
    EXPECT_LT(indexOf(j, "start:C"), indexOf(j, "update:C"));
    EXPECT_LT(indexOf(j, "start:D"), indexOf(j, "update:D"));
}

// Destroys another object from its frame call.
class Destroyer : public Component {
public:
    SceneObject* victim = nullptr;
    void update() override {
        if (victim) scene().destroy(*victim);
        // Cleared so that the request is made once and no pointer to the destroyed object is used
        // in a later frame.
        victim = nullptr;
    }
};

TEST(SceneLifecycle, DestroyTakesEffectAtTheEndOfTheFrame) {
    EngineFixture f;
    // Created before the victim, so its update comes first and the request is already made when
    // V's update is due.
    SceneObject& killer = f.scene().createObject("killer");
    auto& d = killer.addComponent<Destroyer>();
    SceneObject& victim = f.scene().createObject("victim");
    SceneObject& child = f.scene().createObject("child", &victim);
    Probe& p = probe(child, "V");
    Ref<SceneObject> handle(&victim);
    Ref<Probe> probeHandle(&p);
    // A frame with no victim set gets the start calls over with, leaving only the update and the
    // destruction for the frame under test.
    f.frames(1);
    d.victim = &victim;
    Probe::journal().clear();
    f.frames(1);
    // Its frame call after the destroy request still ran; then it was destroyed.
    std::vector<std::string> seen = Probe::journal();
    // Physics steps are 0.02 s and frames 1/60 s, so a given frame may hold a step or none; the
    // entry is removed to make the exact comparison below independent of that.
    std::erase(seen, "fixed:V");
    EXPECT_EQ(seen, (std::vector<std::string>{"update:V", "destroy:V"}));
    EXPECT_FALSE(handle);
    EXPECT_FALSE(probeHandle);
    EXPECT_EQ(f.scene().find("victim"), nullptr);
    Probe::journal().clear();
    f.frames(2);
    EXPECT_TRUE(Probe::journal().empty());
}

// Each probe drops out in a different way: A by its own enabled flag, B through its inactive
// object, C by being destroyed. The search moves on to the next in creation order, and gives null
// once none is left.
TEST(SceneLifecycle, FindFirstReturnsTheFirstLiveActiveEnabledInCreationOrder) {
    EngineFixture f;
    Probe& a = probe(f.scene().createObject("a"), "A");
    Probe& b = probe(f.scene().createObject("b"), "B");
    Probe& c = probe(f.scene().createObject("c"), "C");
    EXPECT_EQ(f.scene().findFirst<Probe>(), &a);
    a.setEnabled(false);
    EXPECT_EQ(f.scene().findFirst<Probe>(), &b);
    b.object().setActive(false);
    EXPECT_EQ(f.scene().findFirst<Probe>(), &c);
    f.scene().destroy(c.object());
    f.frames(1);
    EXPECT_EQ(f.scene().findFirst<Probe>(), nullptr);
    EXPECT_EQ(f.scene().findFirst<Destroyer>(), nullptr);
}

TEST(SceneLifecycle, KindListsAndObjectLookUpsFollowComponentsAsTheyComeAndGo) {
    EngineFixture f;
    Probe& a = probe(f.scene().createObject("a"), "A");
    auto labels = [&f] {
        std::vector<std::string> out;
        for (const auto& e : f.scene().listOf<Probe>()) out.push_back(e.item->label);
        return out;
    };
    EXPECT_EQ(labels(), (std::vector<std::string>{"A"}));  // built from what is already there
    SceneObject& b = f.scene().createObject("b");
    // Asked before the probe is added, so that a remembered answer of "none" would be caught by
    // the same question below.
    EXPECT_EQ(b.getComponent<Probe>(), nullptr);
    Probe& pb = probe(b, "B");
    EXPECT_EQ(b.getComponent<Probe>(), &pb);
    f.scene().spawn(a.object(), {0, 0, 0});  // a copy adopted as a tree
    EXPECT_EQ(labels(), (std::vector<std::string>{"A", "B", "A"}));
    // Destroys the component alone. Object b lives on and can be given a new probe, which then
    // joins the end of the list rather than B's old place.
    f.scene().destroy(pb);
    f.frames(1);
    EXPECT_EQ(b.getComponent<Probe>(), nullptr);
    EXPECT_EQ(labels(), (std::vector<std::string>{"A", "A"}));
    Probe& again = probe(b, "C");
    EXPECT_EQ(b.getComponent<Probe>(), &again);
    EXPECT_EQ(labels(), (std::vector<std::string>{"A", "A", "C"}));
    f.scene().destroy(a.object());
    f.frames(1);
    // The A that remains is the spawned copy, which does not depend on the object it was copied
    // from.
    EXPECT_EQ(labels(), (std::vector<std::string>{"A", "C"}));
}

TEST(SceneLifecycle, DelayedCallsRunTheNamedOperationOnceAfterGameSeconds) {
    EngineFixture f;
    Probe& p = probe(f.scene().createObject("a"), "A");
    f.frames(1);
    p.invoke("Ping", 0.5);
    p.invoke("NoSuchThing", 0.1);
    // 29 frames are 0.483 s, just short of the 0.5 s delay; the one after them reaches it. The
    // unknown name came due long before and left only a log message.
    f.frames(29);
    EXPECT_EQ(std::count(Probe::journal().begin(), Probe::journal().end(), "Ping:A"), 0);
    f.frames(1);
    EXPECT_EQ(std::count(Probe::journal().begin(), Probe::journal().end(), "Ping:A"), 1);
    f.frames(60);
    EXPECT_EQ(std::count(Probe::journal().begin(), Probe::journal().end(), "Ping:A"), 1);
    EXPECT_TRUE(f.log.contains("Delayed call: component Probe has no operation NoSuchThing"));

    // Never on a destroyed target.
    p.invoke("Ping", 0.1);
    f.scene().destroy(p.object());
    // Half a second is well past the 0.1 s delay, so a call that had survived its target would
    // have raised the count to 2.
    f.frames(30);
    EXPECT_EQ(std::count(Probe::journal().begin(), Probe::journal().end(), "Ping:A"), 1);
}

}  // namespace
