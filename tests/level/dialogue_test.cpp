/*
 * Exercises timed dialogue typing, the tutorial's box sequence and the hint card, in games that
 * run without a window. Small scenes built from JSON text pin exact timing and edge cases, while
 * the shipped scenes are driven through their own buttons. Time moves only when a test runs
 * frames, so a test first steps the game and then reads labels and active flags. The dialogue
 * tests share a scene builder and a fixture that measures time from the dialogue's first frame.
 */
#include <gtest/gtest.h>

#include "level/dialogue.h"
#include "level/health.h"
#include "level/hint_manager.h"
#include "level/tutorial_dialogue_system.h"
#include "menus/menu_game.h"
#include "support/headless.h"
#include "ui/rich_text.h"

using namespace sw;
using stepwise::Dialogue;
using stepwise::TutorialDialogueSystem;

namespace {

// Builds a JSON array, so an empty list gives [] and Hello, Bye gives ["Hello", "Bye"]. A length
// above 1 means something follows the bracket, so a comma is due. Nothing is escaped: a sentence
// holding a quote or a backslash would break the scene text.
std::string quoted(const std::vector<std::string>& items) {
    std::string s = "[";
    for (const auto& i : items) s += (s.size() > 1 ? ", \"" : "\"") + i + "\"";
    return s + "]";
}

// A label, a continue button saved hidden, and a counter that onFinished adds to (any bound
// operation will do: here a Health's GiveHealth, 3 a call).
std::string dialogueScene(const std::vector<std::string>& sentences, const std::string& labelText = "",
                          float typingSpeed = 0.125f, float timeOfStart = 0.5f) {
    // The raw string closes and reopens around each inserted value. std::to_string writes six
    // decimals, which keeps 0.125 and 0.5 exact; a finer step such as 1/128 would be rounded and
    // upset the frame-exact checks.
    return R"({"name": "Talk", "objects": [
      {"id": "label", "name": "Label", "components": [{"type": "RichText", "text": ")" + labelText + R"("}]},
      {"id": "more", "name": "Continue", "active": false},
      {"id": "flag", "name": "Flag", "components": [{"type": "Health", "health": 0, "numOfHearts": 99}]},
      {"id": "talk", "name": "Talk", "components": [{"type": "Dialogue", "textDisplay": "#label",
        "sentences": )" + quoted(sentences) + R"(, "typingSpeed": )" + std::to_string(typingSpeed) +
           R"(, "timeOfStart": )" + std::to_string(timeOfStart) + R"(, "continueButton": "#more",
        "onFinished": [{"target": "#flag/Health", "operation": "GiveHealth"}]}]}]})";
}

struct Talk : test::HeadlessGame {
    // The delay counts from the first frame, where the dialogue starts.
    explicit Talk(const std::string& text) {
        // EXPECT rather than ASSERT, because a fatal assertion returns from its function and does
        // not compile in a constructor. A scene that fails to load therefore does not stop the
        // test here.
        EXPECT_TRUE(loadText(text));
        host.frame(1.0 / 64);
        t0 = now();
    }
    // Game time just after the first frame; until() takes its times relative to this.
    double t0 = 0;
    std::string label() { return host.engine.scene().find("Label")->getComponent<RichText>()->text; }
    bool more() { return host.engine.scene().find("Continue")->activeSelf(); }
    Dialogue& dialogue() { return *host.engine.scene().findFirst<Dialogue>(); }
    // Runs until game time reaches t, in frames of 1/64 s: with waits of 1/8 s every sum is
    // exact, so each wait ends on the frame it is due.
    void until(double t) {
        while (now() < t0 + t - 1e-9) host.frame(1.0 / 64);
    }
    double now() { return host.engine.time().time; }
};

// With a 0.5 s delay and 0.125 s a step, Hello gains its letters at 0.5, 0.625, 0.75, 0.875 and
// 1.0. The checks sit on a due frame or one frame (1/64 s) before it, so a wait that is a single
// frame off fails.
TEST(Dialogue, TypesAfterTheDelayOneStepPerCharacterAndThenOffersContinue) {
    Talk g(dialogueScene({"Hello", "Bye"}));
    g.until(0.5 - 1.0 / 64);
    EXPECT_EQ(g.label(), "");
    g.until(0.5);
    EXPECT_EQ(g.label(), "H") << "no wait before the first character";
    g.until(1.0 - 1.0 / 64);
    EXPECT_EQ(g.label(), "Hell");
    EXPECT_FALSE(g.more());
    g.until(1.0);
    EXPECT_EQ(g.label(), "Hello") << "complete four steps after the first character";
    EXPECT_FALSE(g.more()) << "the frame step ran before the sequence this frame";
    g.until(1.0 + 1.0 / 64);
    EXPECT_TRUE(g.more()) << "shown by the next frame step";

    // The next sentence starts during the old one's trailing wait; the two never mix.
    g.dialogue().NextSentence();
    EXPECT_FALSE(g.more());
    EXPECT_EQ(g.label(), "B") << "emptied, and the first character comes at once";
    // B came at 1 + 1/64, so y and e follow at about 1.14 and 1.27; 1.5 leaves room for the
    // button's frame step as well.
    g.until(1.5);
    EXPECT_EQ(g.label(), "Bye");
    EXPECT_TRUE(g.more());
    EXPECT_EQ(g.dialogue().index, 1);

    // The last sentence: the label empties, the button stays away, the scene is told.
    g.dialogue().NextSentence();
    g.frames(60);
    EXPECT_EQ(g.label(), "");
    EXPECT_FALSE(g.more());
    EXPECT_EQ(g.dialogue().index, 1);
    // Health starts at 0 and gains 3 a call, so 3 / 3 reads as one call and a second would read as
    // 2.
    auto finishedCalls = [&g] { return g.host.engine.scene().findFirst<stepwise::Health>()->health / 3; };
    EXPECT_EQ(finishedCalls(), 1) << "onFinished ran";
    g.dialogue().NextSentence();
    g.frames(1);
    EXPECT_EQ(finishedCalls(), 1) << "only once";
}

// With no start delay the five steps fall at 0, 0.125, 0.25, 0.375 and 0.5. The label is read
// halfway between steps, at 0.0625, 0.1875 and so on, so a frame of slip does not matter here.
TEST(Dialogue, ACharacterOutsideTheBasicPlaneTakesTwoSteps) {
    // "a", a grinning face (two 16-bit units), "é" (one), "b".
    Talk g(dialogueScene({"a\xF0\x9F\x98\x80\xC3\xA9" "b"}, "", 0.125f, 0.0f));
    g.until(0.0625);
    EXPECT_EQ(g.label(), "a");
    g.until(0.1875);
    EXPECT_EQ(g.label(), "a") << "the first half shows nothing";
    g.until(0.3125);
    EXPECT_EQ(g.label(), "a\xF0\x9F\x98\x80");
    g.until(0.4375);
    EXPECT_EQ(g.label(), "a\xF0\x9F\x98\x80\xC3\xA9");
    g.until(0.5625);
    // The literal is split before the b because a hex escape takes every hex digit that follows,
    // and b is one.
    EXPECT_EQ(g.label(), "a\xF0\x9F\x98\x80\xC3\xA9" "b");
    EXPECT_EQ(stepwise::splitForTyping("\xFF" "x").size(), 2u) << "a stray byte is one step, not a crash";
}

TEST(Dialogue, EdgeSentencesAndLabels) {
    {
        Talk g(dialogueScene({"", "Next"}));
        g.until(0.5 + 1.0 / 64);
        EXPECT_TRUE(g.more()) << "an empty sentence is complete at once";
    }
    {
        Talk g(dialogueScene({"Hi"}, "Old "));
        g.until(2);
        EXPECT_EQ(g.label(), "Old Hi") << "typed onto what the label held";
        EXPECT_FALSE(g.more()) << "so it never equals the sentence";
    }
    {
        Talk g(dialogueScene({"Hi"}));
        // The pause is counted in frames because until() waits on game time, which would not get
        // there while the scale is 0.
        g.host.engine.time().timeScale = 0;
        g.frames(120);
        EXPECT_EQ(g.label(), "") << "paused: the delay does not run out";
        g.host.engine.time().timeScale = 1;
        // until() counts from t0, so the time already passed is added to mean 0.75 s from now. The
        // delay and one step need 0.625 s of that.
        g.until(g.now() - g.t0 + 0.75);
        EXPECT_EQ(g.label(), "Hi");
    }
    {
        Talk g(dialogueScene({}));
        g.frames(60);
        EXPECT_FALSE(g.more());
        bool warned = false;
        for (const auto& e : g.host.log.entries()) warned |= e.text == "Talk: Dialogue.sentences: no sentences to type";
        EXPECT_TRUE(warned);
    }
}

// The shipped intro: types itself out, continue after each sentence, then on to the main menu.
TEST(Dialogue, TheIntroTypesItselfOutAndLeadsToTheMainMenu) {
    menus_test::MenuGame g;
    g.open("Pre Scene");
    auto& d = *g.host.engine.scene().findFirst<Dialogue>();
    // Read once up front: the loop condition is tested again after the last click, which may
    // already be leaving the scene that owns d.
    const std::size_t sentences = d.sentences.size();
    ASSERT_GE(sentences, 2u);
    for (std::size_t k = 0; k < sentences; ++k) {
        SceneObject* more = d.continueButton.get();
        // The frame limit turns a dialogue that stalls into a failed assertion instead of an
        // endless loop.
        for (int f = 0; f < 1200 && !more->activeSelf(); ++f) g.frames(1);
        ASSERT_TRUE(more->activeSelf()) << "sentence " << k;
        EXPECT_EQ(d.textDisplay->text, d.sentences[k]);
        // The press must also hide the button, or the next round's wait would end at once and
        // compare a half-typed label.
        g.click(more->path());
    }
    EXPECT_TRUE(g.runUntil("Main Menu"));
    for (const auto& e : g.host.log.entries()) EXPECT_NE(e.level, LogLevel::error) << e.text;
}

TEST(Dialogue, SkipLeavesForTheMainMenuAtAnyMoment) {
    // Skips once right after the first frame and once 91 frames in.
    for (int wait : {0, 90}) {
        test::HeadlessGame g;
        ASSERT_TRUE(g.start("Pre Scene"));
        g.frames(wait + 1);
        g.host.engine.scene().findFirst<Dialogue>()->Skip();
        g.frames(2);
        EXPECT_EQ(g.host.engine.scenes().activeName(), "Main Menu") << "after " << wait << " frames";
    }
}

TEST(Tutorial, ShowsOneBoxAtATimeAndThenTakesTheButtonAway) {
    test::HeadlessGame g;
    ASSERT_TRUE(g.loadText(R"({"name": "Tut", "objects": [
      {"id": "b0", "name": "B0", "active": false}, {"id": "b1", "name": "B1", "active": false},
      {"id": "b2", "name": "B2", "active": false}, {"id": "next", "name": "Next"},
      {"name": "Tutorial", "components": [{"type": "TutorialDialogueSystem",
        "dialogueBoxes": ["#b0", "#b1", "#b2"], "continueButton": "#next"}]}]})"));
    // One digit per object, in the order B0, B1, B2, Next: 1001 is the first box with the button
    // still there.
    auto shown = [&g] {
        std::string s;
        for (const char* n : {"B0", "B1", "B2", "Next"}) s += g.host.engine.scene().find(n)->activeSelf() ? '1' : '0';
        return s;
    };
    g.frames(1);
    EXPECT_EQ(shown(), "1001");
    auto& t = *g.host.engine.scene().findFirst<TutorialDialogueSystem>();
    const char* after[] = {"0101", "0011", "0000"};
    for (const char* expected : after) {
        t.Continue();
        g.frames(1);
        EXPECT_EQ(shown(), expected);
    }
    // The index rests at the number of boxes, one past the last, and must not grow from there.
    EXPECT_EQ(t.i, 3);
    t.Continue();  // a stray press past the end
    g.frames(1);
    EXPECT_EQ(t.i, 3);
    EXPECT_EQ(shown(), "0000");
}

TEST(Tutorial, WithNoBoxesTheButtonGoesAtOnce) {
    test::HeadlessGame g;
    ASSERT_TRUE(g.loadText(R"({"name": "Tut", "objects": [{"id": "next", "name": "Next"},
      {"name": "Tutorial", "components": [{"type": "TutorialDialogueSystem", "dialogueBoxes": [],
        "continueButton": "#next"}]}]})"));
    g.frames(1);
    EXPECT_FALSE(g.host.engine.scene().find("Next")->activeSelf());
}

}  // namespace

namespace {

// The first level: its boxes come one by one through the real Next button, then all go.
TEST(Tutorial, TheFirstLevelWalksANewPlayerThroughItsBoxes) {
    menus_test::MenuGame g;
    g.open("Level 1");
    auto& t = *g.host.engine.scene().findFirst<TutorialDialogueSystem>();
    ASSERT_GE(t.dialogueBoxes.size(), 3u);
    for (std::size_t k = 0; k < t.dialogueBoxes.size(); ++k) {
        g.frames(1);
        // Checks every box, not just the current one, so an earlier box left open is caught too.
        for (std::size_t j = 0; j < t.dialogueBoxes.size(); ++j)
            EXPECT_EQ(t.dialogueBoxes[j]->activeSelf(), j == k) << "box " << j << " while on " << k;
        g.click("Canvas/Tutorial/NextButton");
    }
    g.frames(2);
    for (const auto& box : t.dialogueBoxes) EXPECT_FALSE(box->activeSelf());
    EXPECT_FALSE(g.shown("Canvas/Tutorial/NextButton"));
}

}  // namespace

namespace {

// Every level with a hint: its button opens the card, and "Got it" closes it again. A ghost that
// shows where a piece goes stays hidden on a fresh level (it waits for failed runs).
TEST(Hints, TheHintButtonOpensTheHintAndGotItClosesIt) {
    // Counted so that the test cannot pass by finding no hint panels at all.
    int withHints = 0;
    test::HeadlessGame list;
    for (const auto& entry : list.host.engine.scenes().buildList()) {
        // A new game for each scene keeps one scene's state from reaching the next; the list game
        // only supplies the names.
        menus_test::MenuGame g;
        g.open(entry.name);
        SceneObject* panel = g.find("Canvas/HintPanel");
        if (!panel) continue;
        ++withHints;
        // May be null, as not every level with a hint has a ghost.
        SceneObject* ghost = g.find("HintGhost");
        EXPECT_FALSE(panel->activeSelf()) << entry.name;
        g.click("Canvas/Hud/HintButton");
        EXPECT_TRUE(panel->activeSelf()) << entry.name;
        if (ghost) {
            EXPECT_FALSE(ghost->activeSelf()) << entry.name;
        }
        g.click("Canvas/HintPanel/GotItButton");
        EXPECT_FALSE(panel->activeSelf()) << entry.name;
        if (ghost) {
            EXPECT_FALSE(ghost->activeSelf()) << entry.name;
        }
    }
    EXPECT_GE(withHints, 2);
}

}  // namespace
