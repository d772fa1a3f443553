#pragma once
#include <jni.h>

#include <functional>
#include <string>
#include <vector>

#include "services/android_bridge.h"

namespace sw {

// The bridge on Android: real JNI calls on the Java VM the game runs in. Handles hold global
// references, so they stay valid across frames and threads; a Java exception becomes the call's
// error (its toString()), cleared so the VM goes on.
class JniAndroidBridge : public AndroidBridge {
public:
    // Returns a local reference to the current activity (on Android, SDL's activity).
    using ActivityGetter = std::function<jobject(JNIEnv*)>;
    JniAndroidBridge(JavaVM* vm, ActivityGetter activity) : vm_(vm), activity_(std::move(activity)) {}

    JavaRef findClass(const std::string& name) override;
    JavaRef newObject(const std::string& className, const std::string& signature,
                      const std::vector<JavaArg>& args) override;
    std::string getStaticString(const JavaRef& cls, const std::string& field) override;
    JavaRef callObject(const JavaRef& target, const std::string& method, const std::string& signature,
                       const std::vector<JavaArg>& args) override;
    JavaRef callStaticObject(const JavaRef& cls, const std::string& method, const std::string& signature,
                             const std::vector<JavaArg>& args) override;
    void callVoid(const JavaRef& target, const std::string& method, const std::string& signature,
                  const std::vector<JavaArg>& args) override;
    JavaRef currentActivity() override;

private:
    class Arguments;
    JNIEnv* env();
    JavaRef keep(JNIEnv* e, jobject local);
    jobject unwrap(const JavaRef& ref, const char* what);
    bool threw(JNIEnv* e, const std::string& during);

    JavaVM* vm_;
    ActivityGetter activity_;
};

}  // namespace sw
