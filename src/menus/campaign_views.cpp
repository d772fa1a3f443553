/*
 * Puts the player's campaign progress on the menus, reading it from the stored level progress and
 * the star records. Levels are addressed by build index: button k of a level select stands for
 * index k + 3, and levelName() turns an index into the scene name that keys the star records.
 * ContinueGame, StarsTotal and LevelSelectStars work once, in start(), so they show progress as it
 * was then. LockedLevelNotice instead compares locks with buttons in every update(), and its
 * presses end in a timed panel.
 */
#include "menus/campaign_views.h"

#include "game/one_shot.h"
#include "level/progress.h"
#include "level/star_record.h"
#include "menus/level_manager.h"
#include "menus/transition.h"
#include "scene/engine.h"
#include "ui/button.h"
#include "ui/image.h"
#include "ui/text.h"
#include "ui/ui_rect.h"

namespace stepwise {

namespace {
// An index outside the build list gives an empty name rather than reading past the end.
std::string levelName(sw::Engine& engine, int buildIndex) {
    const auto& list = engine.scenes().buildList();
    if (buildIndex < 0 || buildIndex >= static_cast<int>(list.size())) return "";
    return list[static_cast<std::size_t>(buildIndex)].name;
}
}  // namespace

void ContinueGame::start() {
    sw::SceneObject* b = button.get();
    if (!b) return;
    const bool shown = levelFinished(engine(), firstLevelIndex());
    b->setActive(shown);
    sw::UIRect* play = playButton.get();
    sw::UIRect* own = b->getComponent<sw::UIRect>();
    if (!shown || !play || !own) return;
    // Taken before play's width is overwritten below. With play 400 wide and Continue 300,
    // narrower is 100.
    const float narrower = play->size.x - own->size.x;
    const sw::Vec3 at = b->transform().localPosition();
    const sw::Vec3 playAt = play->transform().localPosition();
    // Only x is mirrored, so Continue at x = 220 puts play at -220, at its own height.
    play->transform().setLocalPosition({-at.x, playAt.y, playAt.z});
    play->size.x = own->size.x;
    // Its icon keeps its distance from the button's left edge.
    for (sw::SceneObject* child : play->object().transform().children())
        if (child->name() == "Icon") {
            const sw::Vec3 p = child->transform().localPosition();
            // Shrinking about the centre moves the left edge in by half the lost width: 100
            // narrower shifts the icon by 50.
            child->transform().setLocalPosition({p.x + narrower / 2, p.y, p.z});
        }
}

void ContinueGame::Continue() {
    playOneShot(*this, onClickSFX, SFXSoundVolume);
    const int next = firstUnfinishedLevel(engine());
    // A negative index means that no level is left to finish.
    const std::string target = next < 0 ? "LevelProgress" : levelName(engine(), next);
    startSequence(fadeAndLoad(engine(), transitionAnim, SceneTarget::named(target)));
}

void StarsTotal::start() {
    if (sw::Text* t = label.get()) {
        // campaignEnd is one past the last level, so the difference is the level count: 15 - 3
        // gives 12 levels.
        const int levels = campaignEnd(engine()) - firstLevelIndex();
        t->text = std::to_string(StarRecord::total(engine())) + " / " +
                  std::to_string(levels * StarRecord::kMaxStars);
    }
}

void LevelSelectStars::start() {
    if (!levels) return;
    const auto best = StarRecord::read(engine());
    for (std::size_t k = 0; k < levels->buttons.size(); ++k) {
        sw::Button* button = levels->buttons[k].get();
        if (!button) continue;
        const int buildIndex = LevelManager::kFirstLevelIndex + static_cast<int>(k);
        auto it = best.find(levelName(engine(), buildIndex));
        // A level without a record shows no lit stars.
        const int stars = it == best.end() ? 0 : it->second;
        for (sw::SceneObject* row : button->object().transform().children()) {
            if (row->name() != rowName) continue;
            int n = 0;
            // n advances only on children that have an image, so other decorations in the row do
            // not use up a star.
            for (sw::SceneObject* star : row->transform().children())
                if (auto* image = star->getComponent<sw::UiImage>()) image->sprite = n++ < stars ? fullStar : emptyStar;
        }
    }
}

void LockedLevelNotice::update() {
    if (!levels) return;
    // Follows the buttons, which an unlock-all may open while the screen is up; a lock made from
    // a template learns its level here.
    for (std::size_t k = 0; k < levels->buttons.size(); ++k) {
        sw::Button* button = levels->buttons[k].get();
        if (!button) continue;
        for (sw::SceneObject* child : button->object().transform().children()) {
            if (child->name() != lockName) continue;
            // A lock should be active exactly when its button is not interactable; equal values
            // mean that it is out of step.
            if (child->activeSelf() == button->interactable) child->setActive(!button->interactable);
            sw::Button* lock = child->getComponent<sw::Button>();
            // Test order matters: a lock that already has a listener is never put in bound_, and
            // the set stops a second binding in later updates.
            if (lock && lock->onClick.list.empty() && bound_.insert(lock).second) {
                const int buildIndex = LevelManager::kFirstLevelIndex + static_cast<int>(k);
                // The listener holds a Ref and checks it at each press, instead of capturing a
                // bare this.
                sw::Ref<LockedLevelNotice> self(this);
                lock->addListener([self, buildIndex] {
                    if (LockedLevelNotice* n = self.get()) n->Locked(buildIndex);
                });
            }
        }
    }
}

void LockedLevelNotice::Locked(int buildIndex) {
    playOneShot(*this, onClickSFX, SFXSoundVolume);
    // Build index 5 is level 3, whose notice names Level 2 as the one to finish.
    const int level = buildIndex - LevelManager::kFirstLevelIndex + 1;
    if (sw::Text* t = label.get())
        t->text = level > 1 ? "Level " + std::to_string(level) + " is locked: finish Level " +
                                  std::to_string(level - 1) + " first."
                            : "This level is locked.";
    if (auto* p = panel.get()) p->setActive(true);
    // Each press gets a new number, which lets hideLater() tell whether it is still the latest.
    startSequence(hideLater(++shown_));
}

sw::Sequence LockedLevelNotice::hideLater(int shown) {
    co_await sw::WaitSeconds{seconds};
    // A later press keeps the notice up for its own time.
    if (shown == shown_)
        if (auto* p = panel.get()) p->setActive(false);
}

}  // namespace stepwise
