#include "editor/notice.h"

#include "scene/engine.h"
#include "ui/text.h"

namespace stepwise {

void Notice::Show(const std::string& text) {
    shown_ = text;
    if (label) label->text = text;
    if (panel) panel->setActive(true);
    // Real time: a notice must also go away while the game is paused.
    hideAt_ = engine().time().realtime + seconds;
}

void Notice::Hide() {
    if (panel) panel->setActive(false);
}

void Notice::update() {
    if (panel && panel->activeSelf() && engine().time().realtime >= hideAt_) Hide();
}

}  // namespace stepwise
