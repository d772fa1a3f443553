/*
 * Decides in awake whether touch or the keyboard steers, then gives one set the answer and the
 * other its opposite, whatever the scene had active before.
 */
#include "sidescroller/steering_choice.h"

#include "core/application.h"
#include "core/log.h"
#include "data/project.h"
#include "scene/engine.h"

namespace stepwise {

namespace {
bool touchOnDesktop(sw::Component& self) {
    auto* project = self.engine().service<sw::Project>();
    const std::string value = project ? project->setting(SteeringChoice::kDesktopSetting, "no") : "no";
    if (value == "yes") return true;
    // The comparison is exact: "Yes" ends up here and counts as no.
    if (value != "no")
        self.engine().log().warning(std::string("assets/project.json: setting '") + SteeringChoice::kDesktopSetting +
                                    "': expected \"yes\" or \"no\", not '" + value + "'; the keyboard steers");
    return false;
}
}  // namespace

void SteeringChoice::awake() {
    auto* app = engine().service<sw::Application>();
    // On Android the setting is not read at all, so a bad value brings no warning there.
    touch = (app && app->isAndroid()) || touchOnDesktop(*this);
    for (auto& o : touchObjects)
        if (o) o->setActive(touch);
    for (auto& o : keyboardObjects)
        if (o) o->setActive(!touch);
    for (auto& c : touchParts)
        if (c) c->setEnabled(touch);
    for (auto& c : keyboardParts)
        if (c) c->setEnabled(!touch);
}

}  // namespace stepwise
