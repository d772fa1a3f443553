#include <gtest/gtest.h>
#include <jni.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "menus/menu_game.h"
#include "outreach/share_manager.h"
#include "services/jni_bridge.h"

// The Java VM keeps its own memory until the process ends; the leak checker of a sanitizer build
// is told so.
extern "C" const char* __lsan_default_suppressions() { return "leak:libjvm.so\n"; }

namespace {

// One Java VM for the test process (a process can start only one), on the shaped classes.
JavaVM* testVm() {
    // The static runs this once: later calls get the same pointer, and a failed start stays null
    // rather than being tried again.
    static JavaVM* vm = [] {
        std::string classPath = std::string("-Djava.class.path=") + STEPWISE_JNI_CLASSES;
        std::string noSignals = "-Xrs";  // the VM leaves the test process's signals alone
        JavaVMOption options[2];
        // The options point into the two strings above, so both must live until JNI_CreateJavaVM
        // returns.
        options[0].optionString = classPath.data();
        options[1].optionString = noSignals.data();
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 2;
        args.options = options;
        // An option the VM does not know makes the start fail instead of being skipped.
        args.ignoreUnrecognized = JNI_FALSE;
        JavaVM* made = nullptr;
        JNIEnv* env = nullptr;
        // The cast gives both returns one type; a bare nullptr would break the lambda's return
        // type deduction.
        if (JNI_CreateJavaVM(&made, reinterpret_cast<void**>(&env), &args) != JNI_OK) return static_cast<JavaVM*>(nullptr);
        return made;
    }();
    return vm;
}

// GetEnv serves only a thread attached to the VM, as the one that created it is. On another thread
// the result stays null.
JNIEnv* env() {
    JNIEnv* e = nullptr;
    testVm()->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_8);
    return e;
}

// The engine's current activity, as the shaped Activity class hands it out.
jobject currentActivity(JNIEnv* e) {
    // The class reference is dropped here, but the activity goes back as a local reference for the
    // caller to deal with.
    jclass c = e->FindClass("android/app/Activity");
    jmethodID current = e->GetStaticMethodID(c, "current", "()Landroid/app/Activity;");
    jobject a = e->CallStaticObjectMethod(c, current);
    e->DeleteLocalRef(c);
    return a;
}

// The log with each intent named by its first appearance (intent 1, 2, …), whatever the VM
// made before.
std::string takeCalls();
// Equal ids get equal numbers: "Intent#7 Intent#9 Intent#7" becomes "intent 1 intent 2 intent 1".
// Text other than these ids is copied as it is.
std::string numbered(const std::string& log) {
    std::string out;
    std::vector<std::string> seen;
    for (std::size_t i = 0; i < log.size();) {
        if (log.compare(i, 7, "Intent#") == 0) {
            std::size_t end = i + 7;
            while (end < log.size() && std::isdigit(static_cast<unsigned char>(log[end]))) ++end;
            const std::string id = log.substr(i, end - i);
            auto at = std::find(seen.begin(), seen.end(), id);
            // A new id is added at the end, so its position plus one is the next free number.
            if (at == seen.end()) at = seen.insert(seen.end(), id);
            out += "intent " + std::to_string(at - seen.begin() + 1);
            i = end;
        } else {
            out += log[i++];
        }
    }
    return out;
}

std::string takeCalls() {
    JNIEnv* e = env();
    jclass c = e->FindClass("fake/Calls");
    jmethodID take = e->GetStaticMethodID(c, "take", "()Ljava/lang/String;");
    auto s = static_cast<jstring>(e->CallStaticObjectMethod(c, take));
    const char* chars = e->GetStringUTFChars(s, nullptr);
    // Copied before the release, after which the VM's characters may no longer be read.
    std::string out = chars;
    e->ReleaseStringUTFChars(s, chars);
    e->DeleteLocalRef(s);
    e->DeleteLocalRef(c);
    return out;
}

struct JniBridge : ::testing::Test {
    void SetUp() override {
        // The bridge member is built before this runs, even with a null VM. The fatal check keeps
        // takeCalls from using that null and skips the test body.
        ASSERT_NE(testVm(), nullptr) << "the Java VM did not start";
        takeCalls();
    }
    sw::JniAndroidBridge bridge{testVm(), currentActivity};
};

TEST_F(JniBridge, AShareMakesAndroidsCallsInOrderWithTheirArguments) {
    menus_test::MenuGame g(sw::Application::Platform::android);
    // Provided before the scene opens and the share starts, so the share's calls reach the VM.
    g.host.engine.provide<sw::AndroidBridge>(bridge);
    g.open("Level 1");
    g.first<stepwise::ShareManager>().ShareText();
    g.frames(1);
    const std::string store = g.host.project.setting("storePage");
    EXPECT_EQ(numbered(takeCalls()),
              "new intent 1\n"
              "intent 1.setAction(android.intent.action.SEND)\n"
              "intent 1.setType(text/plain)\n"
              "intent 1.putExtra(android.intent.extra.SUBJECT, Can you complete all the levels at one go)\n"
              "intent 1.putExtra(android.intent.extra.TEXT, Try it.. Get the Game here : \nCheers\n\n" +
                  store +
                  ")\n"
                  "Activity.current()\n"
                  "Intent.createChooser(intent 1, Share your high score) = intent 2\n"
                  "Activity.startActivity(intent 2)\n");
    EXPECT_TRUE(bridge.lastError().empty()) << bridge.lastError();
    EXPECT_FALSE(g.first<stepwise::ShareManager>().isProcessing);
}

TEST_F(JniBridge, JavaExceptionsBecomeTheCallsErrorAndTheVmGoesOn) {
    EXPECT_EQ(bridge.findClass("android.content.Missing"), nullptr);
    EXPECT_NE(bridge.lastError().find("java.lang.NoClassDefFoundError"), std::string::npos) << bridge.lastError();

    const sw::JavaRef cls = bridge.findClass("android.content.Intent");
    ASSERT_NE(cls, nullptr);
    // A call that succeeds clears the error left by the one before.
    EXPECT_TRUE(bridge.lastError().empty());
    EXPECT_EQ(bridge.getStaticString(cls, "EXTRA_TEXT"), "android.intent.extra.TEXT");
    // A missing field reads as an empty string, so only lastError tells it from a field that is
    // empty.
    EXPECT_EQ(bridge.getStaticString(cls, "EXTRA_NOTHING"), "");
    EXPECT_NE(bridge.lastError().find("java.lang.NoSuchFieldError"), std::string::npos) << bridge.lastError();

    const sw::JavaRef intent = bridge.newObject("android.content.Intent", "()V", {});
    // setAction exists but takes a String; the wrong signature makes the lookup fail.
    bridge.callObject(intent, "setAction", "(I)Landroid/content/Intent;", {std::string("x")});
    EXPECT_NE(bridge.lastError().find("java.lang.NoSuchMethodError"), std::string::npos) << bridge.lastError();

    bridge.callVoid(bridge.currentActivity(), "startActivity", "(Landroid/content/Intent;)V", {sw::JavaRef{}});
    EXPECT_FALSE(bridge.lastError().empty()) << "an empty handle is no Java object";

    bridge.callObject(intent, "setType", "(Ljava/lang/String;)Landroid/content/Intent;", {std::string("text/plain")});
    EXPECT_TRUE(bridge.lastError().empty());
    // The failed setAction and startActivity left no line: neither reached its Java method.
    EXPECT_EQ(numbered(takeCalls()), "new intent 1\nActivity.current()\nintent 1.setType(text/plain)\n");
}

}  // namespace
