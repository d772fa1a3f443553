/*
 * Shares an invitation by building an Android intent call by call over a Java bridge. A press
 * starts a sequence that sends the intent and then waits for isFocus; meanwhile isProcessing turns
 * further presses away. The focus flag is read once at start and afterwards follows
 * onApplicationFocus.
 */
#include "outreach/share_manager.h"

#include <string>

#include "core/application.h"
#include "core/log.h"
#include "data/project.h"
#include "game/tell_player.h"
#include "menus/more_button_manager.h"
#include "scene/engine.h"
#include "services/android_bridge.h"
#include "ui/button.h"

namespace stepwise {

namespace {
constexpr const char* kIntent = "android.content.Intent";
// JNI signatures: the argument types stand in the parentheses and the result after them, with V
// for void. Each must match its Java method exactly, or the method is not found. This one serves
// both setAction and setType, which take one string and return the intent.
constexpr const char* kReturnsIntent = "(Ljava/lang/String;)Landroid/content/Intent;";
constexpr const char* kPutExtra = "(Ljava/lang/String;Ljava/lang/String;)Landroid/content/Intent;";
constexpr const char* kCreateChooser = "(Landroid/content/Intent;Ljava/lang/CharSequence;)Landroid/content/Intent;";
constexpr const char* kStartActivity = "(Landroid/content/Intent;)V";
}  // namespace

std::string ShareManager::messageFor(const std::string& storePage) {
    // The store page comes last, so with an empty one the message simply ends after the blank
    // line.
    return std::string("Try it.. Get the Game here : ") + "\n" + "Cheers" + "\n\n" + storePage;
}

void ShareManager::start() {
    // A scene starts in the foreground; the platform only reports changes from here on.
    if (auto* app = engine().service<sw::Application>()) isFocus = app->focused();
    // The listener holds a handle instead of this, so a press that comes after the component is
    // gone does nothing.
    sw::Ref<ShareManager> self(this);
    if (auto* b = shareButton.get()) b->addListener([self] {
            if (ShareManager* m = self.get()) m->ShareText();
        });
}

void ShareManager::ShareText() {
    if (isProcessing) return;
    startSequence(ShareTextInAnroid());
}

sw::Sequence ShareManager::ShareTextInAnroid() {
    isProcessing = true;
    auto* app = engine().service<sw::Application>();
    auto* bridge = engine().service<sw::AndroidBridge>();
    // In the editor, or without a bridge, nothing is sent, yet the sequence still goes through the
    // wait below and clears isProcessing.
    if (app && !app->isEditor() && bridge) sendIntent(*bridge);
    sw::WaitUntil back{[this] { return isFocus; }};
    co_await back;
    isProcessing = false;
}

void ShareManager::sendIntent(sw::AndroidBridge& bridge) {
    const auto* project = engine().service<sw::Project>();
    const std::string store = project ? project->setting(MoreButtonManager::kStorePageSetting) : "";
    // Each step needs the one before; the first failure ends the request and is said once.
    auto failed = [&] {
        // The bridge reports through lastError, so this has to run after each call, before the
        // next one uses its result.
        if (bridge.lastError().empty()) return false;
        engine().log().warning("The share sheet could not be opened: " + bridge.lastError());
        // On a desktop the invitation has gone to the clipboard before the mail program was asked.
        const auto* app = engine().service<sw::Application>();
        tellPlayer(engine(), app && !app->isAndroid()
                                 ? "No mail program is set up here: the invitation is on the clipboard."
                                 : "The share sheet could not open.");
        return true;
    };
    const sw::JavaRef intentClass = bridge.findClass(kIntent);
    if (failed()) return;
    const sw::JavaRef intent = bridge.newObject(kIntent, "()V", {});
    if (failed()) return;
    // The action's value is read from the Intent class by the constant's name; the same goes for
    // the two extra keys below, each fetched just before the putExtra that needs it.
    const std::string action = bridge.getStaticString(intentClass, "ACTION_SEND");
    if (failed()) return;
    bridge.callObject(intent, "setAction", kReturnsIntent, {action});
    if (failed()) return;
    bridge.callObject(intent, "setType", kReturnsIntent, {std::string("text/plain")});
    if (failed()) return;
    const std::string subjectKey = bridge.getStaticString(intentClass, "EXTRA_SUBJECT");
    if (failed()) return;
    bridge.callObject(intent, "putExtra", kPutExtra, {subjectKey, std::string(kSubject)});
    if (failed()) return;
    const std::string textKey = bridge.getStaticString(intentClass, "EXTRA_TEXT");
    if (failed()) return;
    bridge.callObject(intent, "putExtra", kPutExtra, {textKey, messageFor(store)});
    if (failed()) return;
    const sw::JavaRef activity = bridge.currentActivity();
    if (failed()) return;
    // The chooser wraps the finished intent and is what gets started, so the player picks the app
    // to share with.
    const sw::JavaRef chooser = bridge.callStaticObject(intentClass, "createChooser", kCreateChooser,
                                                        {intent, std::string(kTitle)});
    if (failed()) return;
    bridge.callVoid(activity, "startActivity", kStartActivity, {chooser});
    // Called for its message alone: no step follows that a failure could stop.
    failed();
}

}  // namespace stepwise
