/*
 * Plays the Java side of Android's text sharing on a desktop, so the same sequence of bridge calls
 * works there. A caller creates an intent, fills it through callObject, may wrap it in a chooser,
 * and starts it on the activity. Starting it records the share and offers it to the sharer; if
 * that is unset or declines, the text goes to the clipboard and a mail link is opened. Handles are
 * told apart by dynamic casts, and a call outside this small set ends in fail().
 */
#include "services/desktop_bridge.h"

#include <cctype>
#include <map>
#include <nlohmann/json.hpp>

#include "core/application.h"

namespace sw {

namespace {

// Classes are looked up by the dotted name, while signatures need the slashed JNI form below; the
// two are not interchangeable.
constexpr const char* kIntent = "android.content.Intent";
constexpr const char* kIntentSig = "Landroid/content/Intent;";
constexpr const char* kString = "Ljava/lang/String;";

// Android's own values of the intent constants.
const std::map<std::string, std::string> kIntentFields = {
    {"ACTION_SEND", "android.intent.action.SEND"},
    {"EXTRA_SUBJECT", "android.intent.extra.SUBJECT"},
    {"EXTRA_TEXT", "android.intent.extra.TEXT"},
    {"EXTRA_TITLE", "android.intent.extra.TITLE"},
};

// This and Activity carry no data; their type alone tells the calls what a handle is.
struct IntentClass : JavaObject {};
struct Activity : JavaObject {};
// Serves both as a plain intent and as a chooser; a non-null target marks the chooser.
struct Intent : JavaObject {
    std::string action, type;
    std::map<std::string, std::string> extras;
    std::shared_ptr<Intent> target;  // a chooser's intent
    std::string title;
};

// Null when the argument is absent or holds an object, so callers check count and kind in one
// test.
const std::string* text(const std::vector<JavaArg>& args, std::size_t i) {
    return i < args.size() ? std::get_if<std::string>(&args[i]) : nullptr;
}
// Null when the argument is absent, is a text, is an empty handle or is an object of another type.
template <class T>
std::shared_ptr<T> object(const std::vector<JavaArg>& args, std::size_t i) {
    const JavaRef* r = i < args.size() ? std::get_if<JavaRef>(&args[i]) : nullptr;
    return r ? std::dynamic_pointer_cast<T>(*r) : nullptr;
}
// One kString parameter with kIntentSig as result gives
// "(Ljava/lang/String;)Landroid/content/Intent;". Signatures are compared as whole strings, so a
// caller's must match exactly.
std::string sig(std::initializer_list<const char*> params, const char* result) {
    std::string s = "(";
    for (const char* p : params) s += p;
    return s + ")" + result;
}

}  // namespace

// Returns an empty handle so that handle-returning calls can fail in one statement; the text and
// void calls drop it and keep only the error.
JavaRef DesktopAndroidBridge::fail(const std::string& why) {
    error_ = why + " (on a desktop only Android's send intent is known)";
    return nullptr;
}

JavaRef DesktopAndroidBridge::findClass(const std::string& name) {
    error_.clear();
    return name == kIntent ? std::make_shared<IntentClass>() : fail("no class " + name);
}

JavaRef DesktopAndroidBridge::newObject(const std::string& className, const std::string& signature,
                                        const std::vector<JavaArg>& args) {
    error_.clear();
    if (className != kIntent || signature != "()V" || !args.empty())
        return fail("no constructor " + className + signature);
    return std::make_shared<Intent>();
}

std::string DesktopAndroidBridge::getStaticString(const JavaRef& cls, const std::string& field) {
    error_.clear();
    auto it = kIntentFields.find(field);
    // The field name alone is not enough: the handle must also be the intent class, and an empty
    // handle fails the cast.
    if (!std::dynamic_pointer_cast<IntentClass>(cls) || it == kIntentFields.end()) {
        fail("no static field " + field);
        return "";
    }
    return it->second;
}

JavaRef DesktopAndroidBridge::callObject(const JavaRef& target, const std::string& method,
                                         const std::string& signature, const std::vector<JavaArg>& args) {
    error_.clear();
    auto intent = std::dynamic_pointer_cast<Intent>(target);
    const std::string* a = text(args, 0);
    const std::string* b = text(args, 1);
    if (intent && a && args.size() == 1 && signature == sig({kString}, kIntentSig)) {
        if (method == "setAction") intent->action = *a;
        else if (method == "setType") intent->type = *a;
        else return fail("no method " + method + signature);
        // Hands back the same intent, not a copy, so calls can be chained and earlier handles see
        // the change.
        return intent;
    }
    if (intent && a && b && args.size() == 2 && method == "putExtra" && signature == sig({kString, kString}, kIntentSig)) {
        // A second value for the same key replaces the first.
        intent->extras[*a] = *b;
        return intent;
    }
    return fail("no method " + method + signature);
}

JavaRef DesktopAndroidBridge::callStaticObject(const JavaRef& cls, const std::string& method,
                                               const std::string& signature, const std::vector<JavaArg>& args) {
    error_.clear();
    auto target = object<Intent>(args, 0);
    const std::string* title = text(args, 1);
    if (!std::dynamic_pointer_cast<IntentClass>(cls) || method != "createChooser" || !target || !title ||
        signature != sig({kIntentSig, "Ljava/lang/CharSequence;"}, kIntentSig))
        return fail("no static method " + method + signature);
    auto chooser = std::make_shared<Intent>();
    // The intent is shared, not copied: the chooser keeps it alive, and changes made to it before
    // the start still count.
    chooser->target = target;
    chooser->title = *title;
    return chooser;
}

void DesktopAndroidBridge::callVoid(const JavaRef& target, const std::string& method, const std::string& signature,
                                    const std::vector<JavaArg>& args) {
    error_.clear();
    auto chooser = object<Intent>(args, 0);
    if (!std::dynamic_pointer_cast<Activity>(target) || method != "startActivity" || !chooser ||
        signature != sig({kIntentSig}, "V")) {
        fail("no method " + method + signature);
        return;
    }
    // Unwraps one level only. A chooser around another chooser is normally refused below, because
    // the inner one's action is empty unless it was set.
    const Intent& send = chooser->target ? *chooser->target : *chooser;
    if (send.action != kIntentFields.at("ACTION_SEND") || send.type != "text/plain") {
        fail("only a plain-text send intent can be started");
        return;
    }
    // Takes the constant's field name and looks up the extra under its Android value, the key a
    // caller gets from getStaticString. A missing extra becomes an empty text.
    auto extra = [&](const char* key) {
        auto it = send.extras.find(kIntentFields.at(key));
        return it == send.extras.end() ? std::string() : it->second;
    };
    // The title comes from the chooser, so it is empty for an intent started directly; an
    // EXTRA_TITLE extra is not used.
    const Share share{extra("EXTRA_SUBJECT"), extra("EXTRA_TEXT"), chooser->title};
    // Recorded before delivery, so record() lists the share whatever becomes of it afterwards.
    shared_.push_back(share);
    // A sharer that returns true has taken the share, and neither clipboard nor mail is touched.
    if (sharer_ && sharer_(share)) return;
    if (clipboard_) clipboard_(share.text);
    // The text is on the clipboard either way; a desktop without a mail program is told.
    if (!app_.openURL(mailFor(share))) error_ = kNoMailProgram;
}

JavaRef DesktopAndroidBridge::currentActivity() {
    error_.clear();
    // Each call makes a new handle; startActivity checks only its type, so any of them will do.
    return std::make_shared<Activity>();
}

// Percent-encodes byte by byte, so "a b&c" becomes "a%20b%26c" and an ampersand in the text cannot
// end the body early. The title has no place in the link.
std::string DesktopAndroidBridge::mailFor(const Share& share) {
    auto encode = [](const std::string& s) {
        static const char* hex = "0123456789ABCDEF";
        std::string out;
        // Bytes must be unsigned here: isalnum does not accept negative values, and c >> 4 has to
        // stay within 0 to 15 to index the digits.
        for (unsigned char c : s) {
            if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') out += static_cast<char>(c);
            else out += {'%', hex[c >> 4], hex[c & 15]};
        }
        return out;
    };
    return "mailto:?subject=" + encode(share.subject) + "&body=" + encode(share.text);
}

nlohmann::json DesktopAndroidBridge::record() const {
    // Starts as an explicit array, so that no shares give [] and not null. Entries keep the order
    // of sharing.
    nlohmann::json out = nlohmann::json::array();
    for (const Share& s : shared_) out.push_back({{"subject", s.subject}, {"text", s.text}, {"title", s.title}});
    return out;
}

}  // namespace sw
