#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "scene/component.h"
#include "scene/ref.h"
#include "scene/scene_object.h"
#include "scene/sequence.h"
#include "ui/binding.h"

namespace sw {
class RichText;
}

namespace stepwise {

// Types sentences into a label one character at a time, after a start delay. A finished
// sentence shows the continue button, which starts the next; skip leaves for the main menu.
class Dialogue : public sw::Component {
public:
    sw::Ref<sw::RichText> textDisplay;
    std::vector<std::string> sentences;
    int index = 0;
    float typingSpeed = 0;
    float timeOfStart = 0;
    sw::Ref<sw::SceneObject> continueButton;
    // Run once when the last sentence is dismissed, so the scene can lead on.
    sw::ClickBindings onFinished;

    void start() override;
    void update() override;

    void NextSentence();
    void Skip();

private:
    sw::Sequence startAfterDelay();
    sw::Sequence type(std::string sentence, std::uint64_t run);
    void beginTyping();

    std::uint64_t typingRun_ = 0;  // a newer typing sequence ends the older ones
    bool finished_ = false;
};

// One piece of a sentence as the typewriter takes it: its text and how many steps it takes.
// Counted in 16-bit text units, so a character outside the basic plane takes two steps.
struct TypedPiece {
    std::string text;
    int steps;
};
std::vector<TypedPiece> splitForTyping(const std::string& utf8);

}  // namespace stepwise
