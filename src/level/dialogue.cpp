/*
 * Types sentences into a label through timed sequences. After the start delay, beginTyping
 * launches type for the sentence at index; update shows the continue button once the label equals
 * that whole sentence, and NextSentence moves on or, after the last, runs onFinished. The shared
 * typingRun_ numbers each launch, so raising it retires a sequence that is still waiting.
 */
#include "level/dialogue.h"

#include "core/log.h"
#include "scene/engine.h"
#include "scene/scene.h"
#include "ui/rich_text.h"

namespace stepwise {

std::vector<TypedPiece> splitForTyping(const std::string& utf8) {
    std::vector<TypedPiece> out;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // The lead byte gives the length: 0xC3 starts two bytes, 0xE2 three, 0xF0 four. Malformed
        // or cut-off input falls back to one byte, so the loop still advances.
        std::size_t len = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
        if (i + len > utf8.size()) len = 1;
        for (std::size_t k = 1; k < len; ++k)
            if ((static_cast<unsigned char>(utf8[i + k]) & 0xC0) != 0x80) len = 1;
        out.push_back({utf8.substr(i, len), len == 4 ? 2 : 1});
        i += len;
    }
    return out;
}

void Dialogue::start() {
    if (sentences.empty())
        scene().log().warning(object().path() + ": Dialogue.sentences: no sentences to type");
    startSequence(startAfterDelay());
}

sw::Sequence Dialogue::startAfterDelay() {
    co_await sw::WaitSeconds{timeOfStart};
    beginTyping();
}

void Dialogue::beginTyping() {
    if (index < 0 || index >= static_cast<int>(sentences.size())) return;
    startSequence(type(sentences[static_cast<std::size_t>(index)], ++typingRun_));
}

// The sentence is passed by value so the coroutine keeps its own copy across the waits.
sw::Sequence Dialogue::type(std::string sentence, std::uint64_t run) {
    for (const TypedPiece& piece : splitForTyping(sentence)) {
        // The first half of a pair has no text of its own: its step is a pause.
        for (int step = 1; step <= piece.steps; ++step) {
            if (step == piece.steps && textDisplay) textDisplay->text += piece.text;
            co_await sw::WaitSeconds{typingSpeed};
            // Checked right after the wait, before more text is added, so a retired sequence
            // cannot write into the next sentence.
            if (run != typingRun_) co_return;
        }
    }
}

void Dialogue::update() {
    if (!textDisplay || index < 0 || index >= static_cast<int>(sentences.size())) return;
    if (textDisplay->text == sentences[static_cast<std::size_t>(index)] && continueButton)
        continueButton->setActive(true);
}

void Dialogue::NextSentence() {
    if (continueButton) continueButton->setActive(false);
    if (index < static_cast<int>(sentences.size()) - 1) {
        ++index;
        if (textDisplay) textDisplay->text.clear();
        beginTyping();
        return;
    }
    // The last sentence was showing; index stays on it, so the button does not come back.
    if (textDisplay) textDisplay->text.clear();
    // Retires a sequence still typing, which would otherwise refill the cleared label.
    ++typingRun_;
    if (finished_) return;
    finished_ = true;
    sw::invokeBindings(onFinished.list, sw::OpArg{}, *this, "onFinished");
}

void Dialogue::Skip() { engine().scenes().load("Main Menu"); }

}  // namespace stepwise
