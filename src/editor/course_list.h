#pragma once
#include <string>
#include <vector>

#include "editor/course_library.h"
#include "scene/component.h"
#include "scene/ref.h"
#include "scene/scene_object.h"

namespace sw {
class Button;
class Text;
}  // namespace sw

namespace stepwise {

class CourseEditor;
class Notice;

// "My courses": the player's courses as a list of rows. A tap picks a row; the buttons make a
// new course, open, rename, duplicate or delete the picked one (delete asks first). Every
// course is a file of its own; the editor goes on with the one opened.
class CourseList : public sw::Component {
public:
    sw::Ref<CourseEditor> editor;
    sw::Ref<Notice> notice;
    sw::Ref<sw::SceneObject> panel;
    std::vector<sw::Ref<sw::Button>> rows;  // each with a Text below it for the name
    sw::Ref<sw::Text> countLabel;
    sw::Ref<sw::Button> openButton, renameButton, duplicateButton, deleteButton, newButton;
    sw::Ref<sw::SceneObject> renamePanel;
    sw::Ref<sw::Text> nameLabel;
    sw::Ref<sw::SceneObject> confirmPanel;
    sw::Ref<sw::Text> confirmLabel;

    void update() override;

    void Show();
    void Hide();
    void Pick(int row);
    void New();
    void OpenPicked();
    void RenamePicked();
    void ConfirmRename();
    void CancelRename();
    void DuplicatePicked();
    void DeletePicked();
    void ConfirmDelete();
    void CancelDelete();

    const std::vector<CourseEntry>& courses() const { return courses_; }
    int picked() const { return picked_; }
    bool renaming() const { return renaming_; }

private:
    void refresh();
    void show();
    void tell(const std::string& text);
    const CourseEntry* pickedCourse() const;

    std::vector<CourseEntry> courses_;
    int picked_ = -1;
    bool renaming_ = false;
    std::string name_;
    double rubAt_ = 0;
};

}  // namespace stepwise
