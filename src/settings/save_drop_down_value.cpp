#include "settings/save_drop_down_value.h"

#include "core/application.h"
#include "prefs/prefs_store.h"
#include "scene/engine.h"
#include "scene/scene_object.h"

namespace stepwise {

void SaveDropDownValue::awake() {
    _dropdown.reset(object().getComponent<sw::Dropdown>());
    sw::Dropdown* dropdown = _dropdown.get();
    if (!dropdown) return;
    // No `this` in the listener: it lives in the dropdown and may outlast this component.
    sw::PrefsStore* store = engine().service<sw::PrefsStore>();
    dropdown->addListener([store, dropdown](int) {
        store->setInt(PrefName, dropdown->value());
        // On the device at once: the choice survives even a crash right after it.
        store->flush();
    });
}

void SaveDropDownValue::start() {
    sw::Dropdown* dropdown = _dropdown.get();
    if (!dropdown) return;
    const auto* app = engine().service<sw::Application>();
    dropdown->setValue(engine().service<sw::PrefsStore>()->getInt(PrefName, app ? app->qualityLevel() : 0));
}

}  // namespace stepwise
