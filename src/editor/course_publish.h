#pragma once
#include <string>

#include "scene/component.h"
#include "scene/ref.h"
#include "scene/scene_object.h"

namespace sw {
class Text;
class Button;
}  // namespace sw

namespace stepwise {

class Notice;

// The publish screen: shows the finished course and its share code, and copies the code.
// A course that has not been cleared since its last edit gets no code.
class CoursePublish : public sw::Component {
public:
    sw::Ref<sw::Text> codeLabel;
    sw::Ref<sw::Button> copyButton;
    sw::Ref<sw::SceneObject> lockedPanel;
    sw::Ref<Notice> notice;

    void start() override;
    void CopyCode();

    const std::string& code() const { return code_; }

private:
    std::string code_;
};

}  // namespace stepwise
