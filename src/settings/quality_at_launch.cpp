#include "settings/quality_at_launch.h"

#include "core/application.h"
#include "prefs/prefs_store.h"
#include "scene/engine.h"
#include "settings/pref_keys.h"

namespace stepwise {

void QualityAtLaunch::start() {
    auto* app = engine().service<sw::Application>();
    auto* store = engine().service<sw::PrefsStore>();
    // Nothing picked yet: the project's default level stays.
    if (!app || !store || !store->hasKey(prefs::kOptionValue)) return;
    app->setQualityLevel(store->getInt(prefs::kOptionValue, app->qualityLevel()));
}

}  // namespace stepwise
