#pragma once
#include "scene/component.h"
#include "scene/ref.h"
#include "settings/pref_keys.h"
#include "ui/dropdown.h"

namespace stepwise {

// Remembers the quality dropdown's entry, and puts it back when the settings screen opens.
// Sits on the dropdown's own object.
class SaveDropDownValue : public sw::Component {
public:
    static constexpr const char* PrefName = prefs::kOptionValue;

    void awake() override;
    void start() override;

    sw::Ref<sw::Dropdown> _dropdown;
};

}  // namespace stepwise
