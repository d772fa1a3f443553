/*
 * Makes the editor's component types known to the type registry under string names. Each
 * registerType call opens a chain for one type, in which field and state bind data members and op
 * binds a method. The strings are separate from the C++ names: renaming a member leaves its
 * registered name as it was, and the compiler does not notice a misspelt string. Private members
 * such as CourseRun's steps_ or PlayerATCreate's goes_ are not bound.
 */
#include "anim/animator.h"
#include "data/field_traits.h"
#include "editor/course_editor.h"
#include "editor/course_gestures.h"
#include "editor/course_list.h"
#include "editor/course_level.h"
#include "editor/course_play_run.h"
#include "editor/course_publish.h"
#include "editor/course_run.h"
#include "editor/course_view.h"
#include "editor/delete_manager.h"
#include "editor/duplicate_player.h"
#include "editor/element_button_manager.h"
#include "editor/go_and_reset_player_pos.h"
#include "editor/notice.h"
#include "editor/player_at_create.h"
#include "editor/pull_up_manager.h"
#include "physics/rigid_body.h"
#include "render/camera.h"
#include "ui/button.h"
#include "ui/text.h"

namespace stepwise {

// The chains do not depend on one another. A name needs to be unique only within its type: Go,
// ResetPlayerPos, Show and notice each occur under more than one.
void registerEditorTypes(sw::TypeRegistry& types) {
    // Many of these members, speed among them, are inherited from Walker, and in C++
    // &PlayerATCreate::speed is then a pointer to a member of the base class. startPos and
    // myRigidBody2D are bound as state; ResetPlayerPos and setKinematic fill them while the game
    // runs. ResetPlayerPos depends on whether the walker is active when called: an active one
    // turns kinematic after 0.3 seconds unless a go came in between, a hidden one at once.
    sw::registerType<PlayerATCreate>(types, "PlayerATCreate")
        .field("speed", &PlayerATCreate::speed)
        .state("setGo", &PlayerATCreate::setGo)
        .state("setAfterClick", &PlayerATCreate::setAfterClick)
        .state("moveLeft", &PlayerATCreate::moveLeft)
        .field("dragUpPanel", &PlayerATCreate::dragUpPanel)
        .field("uPButtonPanel", &PlayerATCreate::uPButtonPanel)
        .field("startPosition", &PlayerATCreate::startPosition)
        .state("startPos", &PlayerATCreate::startPos)
        .state("isGrounded", &PlayerATCreate::isGrounded)
        .field("groundCheck", &PlayerATCreate::groundCheck)
        .field("checkRadius", &PlayerATCreate::checkRadius)
        .field("whatIsGround", &PlayerATCreate::whatIsGround)
        .field("jumpForce", &PlayerATCreate::jumpForce)
        .state("footPos", &PlayerATCreate::footPos)
        .state("myRigidBody2D", &PlayerATCreate::myRigidBody2D)
        .field("anim", &PlayerATCreate::anim)
        .field("jumpSFX", &PlayerATCreate::jumpSFX)
        .field("winningSFX", &PlayerATCreate::winningSFX)
        .field("onClickSFX", &PlayerATCreate::onClickSFX)
        .field("SFXSoundVolume", &PlayerATCreate::SFXSoundVolume)
        .field("jumpEffect", &PlayerATCreate::jumpEffect)
        .field("winningVFX", &PlayerATCreate::winningVFX)
        .op("SetGoOnClick", &PlayerATCreate::SetGoOnClick)
        .op("ResetPlayerPos", &PlayerATCreate::ResetPlayerPos);

    // The start position is state because awake copies it from the marker bound below it.
    // SFXSoundVolume is state here and in deleteManager but a field in PlayerATCreate and
    // CourseEditor, so a line copied between chains can change its binding.
    sw::registerType<duplicatePlayer>(types, "duplicatePlayer")
        .state("duplicatePlayerStartPosVector3", &duplicatePlayer::duplicatePlayerStartPosVector3)
        .field("duplicatePlayerStartPos", &duplicatePlayer::duplicatePlayerStartPos)
        .field("deathSFX", &duplicatePlayer::deathSFX)
        .field("deathVFX", &duplicatePlayer::deathVFX)
        .state("SFXSoundVolume", &duplicatePlayer::SFXSoundVolume)
        .op("ResetDuplicatePlayerPos", &duplicatePlayer::ResetDuplicatePlayerPos)
        .op("Die", &duplicatePlayer::Die);

    // Here duplicatePlayer is the reference held by this component, while the chain above
    // registers the class of the same name. ResetPlayerPos hides the walker, so running it before
    // or after the walker's own ResetPlayerPos decides which branch that one takes.
    sw::registerType<GoAndResetPlayerPos>(types, "GoAndResetPlayerPos")
        .field("player", &GoAndResetPlayerPos::player)
        .field("duplicatePlayer", &GoAndResetPlayerPos::duplicatePlayer)
        .op("Go", &GoAndResetPlayerPos::Go)
        .op("ResetPlayerPos", &GoAndResetPlayerPos::ResetPlayerPos);

    using P = PullUpManager;
    // The spelling varies between related members: gunsAndLasers goes with closeGunsAndLaser,
    // portalsAndMore with closePortalAndMore, and CBbutton with PandAIButton. Each string repeats
    // its own member exactly, so copy it from the member and do not derive it from a neighbour.
    sw::registerType<P>(types, "PullUpManager")
        .field("dragUpPanel", &P::dragUpPanel)
        .field("uPButtonPanel", &P::uPButtonPanel)
        .field("PandAI", &P::PandAI)
        .field("CB", &P::CB)
        .field("circularSpikes", &P::circularSpikes)
        .field("hangingObsta", &P::hangingObsta)
        .field("portalsAndMore", &P::portalsAndMore)
        .field("gunsAndLasers", &P::gunsAndLasers)
        .field("PandAIButton", &P::PandAIButton)
        .field("CBbutton", &P::CBbutton)
        .field("circularSpikesbutton", &P::circularSpikesbutton)
        .field("hangingObstabutton", &P::hangingObstabutton)
        .field("portalsAndMorebutton", &P::portalsAndMorebutton)
        .field("gunsAndLasersbutton", &P::gunsAndLasersbutton)
        .field("closePandAIButton", &P::closePandAIButton)
        .field("closeCircularSpikes", &P::closeCircularSpikes)
        .field("closeGunsAndLaser", &P::closeGunsAndLaser)
        .field("closeCB", &P::closeCB)
        .field("closeHangingObst", &P::closeHangingObst)
        .field("closePortalAndMore", &P::closePortalAndMore)
        .field("closeElementButton", &P::closeElementButton)
        .op("uPButtonClick", &P::uPButtonClick)
        .op("CrossClose", &P::CrossClose)
        .op("SetPandAI", &P::SetPandAI)
        .op("SetCB", &P::SetCB)
        .op("SetCircularSpikes", &P::SetCircularSpikes)
        .op("SetHangingObsta", &P::SetHangingObsta)
        .op("SetPortalsAndMore", &P::SetPortalsAndMore)
        .op("SetGunsAndLaser", &P::SetGunsAndLaser)
        .op("ClosePandAI", &P::ClosePandAI)
        .op("CloseCB", &P::CloseCB)
        .op("CloseCircularSpikes", &P::CloseCircularSpikes)
        .op("CloseHangingObst", &P::CloseHangingObst)
        .op("ClosePortalAndMore", &P::ClosePortalAndMore)
        .op("CloseGunsAndLaser", &P::CloseGunsAndLaser);

    using E = ElementButtonManager;
    // closeButton is the scene object and CloseButton the method; the two names differ only in the
    // case of one letter. The private showEntries stays out of the registry.
    sw::registerType<E>(types, "ElementButtonManager")
        .field("element1", &E::element1)
        .field("element2", &E::element2)
        .field("element3", &E::element3)
        .field("element4", &E::element4)
        .field("element5", &E::element5)
        .field("element6", &E::element6)
        .field("Panel", &E::Panel)
        .field("closeButton", &E::closeButton)
        .op("OnClickButton", &E::OnClickButton)
        .op("CloseButton", &E::CloseButton);

    // Two sets of bounds whose names differ only in case: xMIN to yMAX are references to scene
    // objects, bound as fields, and xMin to yMax are plain numbers, bound as state.
    sw::registerType<deleteManager>(types, "deleteManager")
        .field("xMIN", &deleteManager::xMIN)
        .field("xMAX", &deleteManager::xMAX)
        .field("yMIN", &deleteManager::yMIN)
        .field("yMAX", &deleteManager::yMAX)
        .state("xMin", &deleteManager::xMin)
        .state("xMax", &deleteManager::xMax)
        .state("yMin", &deleteManager::yMin)
        .state("yMax", &deleteManager::yMax)
        .field("deleteVFX", &deleteManager::deleteVFX)
        .field("deleteSFX", &deleteManager::deleteSFX)
        .state("SFXSoundVolume", &deleteManager::SFXSoundVolume);
    // Show is an op that takes an argument, the text. It also sets the hiding time from seconds:
    // shown at real time 12 with seconds at 5, the notice goes at the first update at 17 or later.
    // A changed seconds counts from the next Show.
    sw::registerType<Notice>(types, "Notice")
        .field("panel", &Notice::panel)
        .field("label", &Notice::label)
        .field("seconds", &Notice::seconds)
        .op("Show", &Notice::Show)
        .op("Hide", &Notice::Hide);

    // Show and Hide are also ops of Notice, which this type refers to through its notice field;
    // the type name keeps them apart.
    sw::registerType<CourseList>(types, "CourseList")
        .field("editor", &CourseList::editor)
        .field("notice", &CourseList::notice)
        .field("panel", &CourseList::panel)
        .field("rows", &CourseList::rows)
        .field("countLabel", &CourseList::countLabel)
        .field("openButton", &CourseList::openButton)
        .field("renameButton", &CourseList::renameButton)
        .field("duplicateButton", &CourseList::duplicateButton)
        .field("deleteButton", &CourseList::deleteButton)
        .field("newButton", &CourseList::newButton)
        .field("renamePanel", &CourseList::renamePanel)
        .field("nameLabel", &CourseList::nameLabel)
        .field("confirmPanel", &CourseList::confirmPanel)
        .field("confirmLabel", &CourseList::confirmLabel)
        .op("Show", &CourseList::Show)
        .op("Hide", &CourseList::Hide)
        .op("Pick", &CourseList::Pick)
        .op("New", &CourseList::New)
        .op("OpenPicked", &CourseList::OpenPicked)
        .op("RenamePicked", &CourseList::RenamePicked)
        .op("ConfirmRename", &CourseList::ConfirmRename)
        .op("CancelRename", &CourseList::CancelRename)
        .op("DuplicatePicked", &CourseList::DuplicatePicked)
        .op("DeletePicked", &CourseList::DeletePicked)
        .op("ConfirmDelete", &CourseList::ConfirmDelete)
        .op("CancelDelete", &CourseList::CancelDelete);

    // This type has no ops, so no method of it can be called by a registered name.
    sw::registerType<CourseGestures>(types, "CourseGestures")
        .field("editor", &CourseGestures::editor)
        .field("longPress", &CourseGestures::longPress);

    using C = CourseEditor;
    // The four bounds are bound only under their upper-case names, without the number state that
    // deleteManager has. Methods that C++ code calls directly, such as setRunning, edits and
    // markCleared from CourseRun, are not registered.
    sw::registerType<C>(types, "CourseEditor")
        .field("xMIN", &C::xMIN)
        .field("xMAX", &C::xMAX)
        .field("yMIN", &C::yMIN)
        .field("yMAX", &C::yMAX)
        .field("deleteVFX", &C::deleteVFX)
        .field("deleteSFX", &C::deleteSFX)
        .field("placeSFX", &C::placeSFX)
        .field("SFXSoundVolume", &C::SFXSoundVolume)
        .field("spawnPoint", &C::spawnPoint)
        .field("walker", &C::walker)
        .field("notice", &C::notice)
        .field("undoButton", &C::undoButton)
        .field("redoButton", &C::redoButton)
        .field("snapOnIcon", &C::snapOnIcon)
        .field("snapOffIcon", &C::snapOffIcon)
        .field("transitionAnim", &C::transitionAnim)
        .op("Take", &C::Take)
        .op("Undo", &C::Undo)
        .op("Redo", &C::Redo)
        .op("ToggleSnap", &C::ToggleSnap)
        .op("ImportFromClipboard", &C::ImportFromClipboard)
        .op("PlayAsLevel", &C::PlayAsLevel)
        .op("DuplicateSelection", &C::DuplicateSelection)
        .op("CopySelection", &C::CopySelection)
        .op("Paste", &C::Paste)
        .op("DeleteSelection", &C::DeleteSelection)
        .op("TurnLeft", &C::TurnLeft)
        .op("TurnRight", &C::TurnRight);

    // The walker reference must be set before a run: Go does nothing without it, and its going
    // empty during a run is what counts as reaching the exit. The button, panel, hint and notice
    // may each be left unset, as update tests them before use. Go here starts only the recording
    // and tells the editor; the walker itself is set going by SetGoOnClick.
    sw::registerType<CourseRun>(types, "CourseRun")
        .field("editor", &CourseRun::editor)
        .field("walker", &CourseRun::walker)
        .field("publishButton", &CourseRun::publishButton)
        .field("clearedPanel", &CourseRun::clearedPanel)
        .field("lockedHint", &CourseRun::lockedHint)
        .field("notice", &CourseRun::notice)
        .op("Go", &CourseRun::Go)
        .op("Reset", &CourseRun::Reset)
        .op("KeepBuilding", &CourseRun::KeepBuilding);

    sw::registerType<CourseLevel>(types, "CourseLevel")
        .field("walker", &CourseLevel::walker)
        .field("notice", &CourseLevel::notice)
;

    // Both values are read once, in awake, so they have to be in place by then; a later change to
    // halfWidth leaves the view as it is. With 7.8 at 16:9, a camera size of 4.3875 or more is
    // kept.
    sw::registerType<CourseView>(types, "CourseView")
        .field("camera", &CourseView::camera)
        .field("halfWidth", &CourseView::halfWidth);

    // Only references are bound here, and no op.
    sw::registerType<CoursePlayRun>(types, "CoursePlayRun")
        .field("level", &CoursePlayRun::level)
        .field("walker", &CoursePlayRun::walker)
        .field("finishedPanel", &CoursePlayRun::finishedPanel);

    // The share code itself is not bound: it is held in the private code_ and read through code().
    sw::registerType<CoursePublish>(types, "CoursePublish")
        .field("codeLabel", &CoursePublish::codeLabel)
        .field("copyButton", &CoursePublish::copyButton)
        .field("lockedPanel", &CoursePublish::lockedPanel)
        .field("notice", &CoursePublish::notice)
        .op("CopyCode", &CoursePublish::CopyCode);
}

}  // namespace stepwise
