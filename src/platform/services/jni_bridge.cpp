/*
 * Carries out the bridge's calls over JNI. Each call clears error_, gets the JNIEnv of the current
 * thread, turns handles into references with unwrap(), looks up the class or member, packs the
 * arguments and makes the call; keep() then turns an object result into a handle. After each step
 * that can throw, threw() moves a pending exception into error_, because most JNI functions must
 * not be called while one is pending. A failed call returns null or an empty string, with the
 * reason in error_.
 */
#include "services/jni_bridge.h"

#include <algorithm>

namespace sw {

namespace {

// A global reference, dropped with the last handle.
class GlobalRef : public JavaObject {
public:
    // Takes over a global reference that already exists; keep() makes it.
    GlobalRef(JavaVM* vm, jobject global) : vm_(vm), ref_(global) {}
    ~GlobalRef() override {
        // A JNIEnv belongs to one thread, and the last handle may be dropped on another thread
        // than the one that made it, so the VM is asked for it here.
        JNIEnv* e = nullptr;
        if (vm_->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_6) == JNI_OK && e) e->DeleteGlobalRef(ref_);
    }
    jobject get() const { return ref_; }

private:
    JavaVM* vm_;
    jobject ref_;
};

// FindClass wants slashes: "android.content.Intent" becomes "android/content/Intent".
std::string slashed(std::string name) {
    std::replace(name.begin(), name.end(), '.', '/');
    return name;
}

}  // namespace

// The arguments of one call as JNI values; the strings made for it are local references
// dropped when the call is over.
class JniAndroidBridge::Arguments {
public:
    // Expects error_ to be cleared by the caller, and the caller must check ok() before it uses
    // values().
    Arguments(JniAndroidBridge& bridge, JNIEnv* e, const std::vector<JavaArg>& args) : env_(e) {
        for (const JavaArg& a : args) {
            jvalue v{};
            if (const auto* s = std::get_if<std::string>(&a)) {
                v.l = e->NewStringUTF(s->c_str());
                made_.push_back(v.l);
            } else {
                // A handle's reference is borrowed and stays with its GlobalRef, so it does not go
                // into made_. A null handle counts as a failure too: unwrap() sets the error and
                // ok_ stays false from then on.
                v.l = bridge.unwrap(std::get<JavaRef>(a), "argument");
                ok_ = ok_ && v.l;
            }
            values_.push_back(v);
        }
    }
    ~Arguments() {
        for (jobject o : made_) env_->DeleteLocalRef(o);
    }
    const jvalue* values() const { return values_.empty() ? nullptr : values_.data(); }
    bool ok() const { return ok_; }

private:
    JNIEnv* env_;
    std::vector<jvalue> values_;
    std::vector<jobject> made_;
    bool ok_ = true;
};

// Fetched for each call, as the pointer is valid on its own thread only. Null means that error_ is
// set.
JNIEnv* JniAndroidBridge::env() {
    JNIEnv* e = nullptr;
    if (vm_->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_6) == JNI_OK) return e;
    // A thread the VM has not seen yet (the game's main thread on Android is SDL's, already attached).
    if (vm_->AttachCurrentThread(reinterpret_cast<void**>(&e), nullptr) == JNI_OK) return e;
    error_ = "this thread cannot reach the Java VM";
    return nullptr;
}

// Takes ownership of the local reference. A local reference is bound to its thread and to the
// running native call, so a handle that outlives both needs a global one. Null in gives null out,
// which is how a void or null Java result passes through without an error.
JavaRef JniAndroidBridge::keep(JNIEnv* e, jobject local) {
    if (!local) return nullptr;
    jobject global = e->NewGlobalRef(local);
    e->DeleteLocalRef(local);
    return std::make_shared<GlobalRef>(vm_, global);
}

jobject JniAndroidBridge::unwrap(const JavaRef& ref, const char* what) {
    auto* g = dynamic_cast<GlobalRef*>(ref.get());
    // An earlier message wins: when env() has already failed, its reason is the one to keep.
    if (!g && error_.empty()) error_ = std::string("the ") + what + " is not a Java object";
    return g ? g->get() : nullptr;
}

// Call it right after a JNI call that can throw. True means that the exception has been cleared
// and error_ is set, so the caller should give up its own call.
bool JniAndroidBridge::threw(JNIEnv* e, const std::string& during) {
    if (!e->ExceptionCheck()) return false;
    jthrowable ex = e->ExceptionOccurred();
    // Cleared before toString() is looked up, because that takes JNI calls of its own.
    e->ExceptionClear();
    std::string text = "a Java exception";
    if (jclass c = e->GetObjectClass(ex)) {
        if (jmethodID toString = e->GetMethodID(c, "toString", "()Ljava/lang/String;")) {
            if (auto s = static_cast<jstring>(e->CallObjectMethod(ex, toString)); s && !e->ExceptionCheck()) {
                const char* chars = e->GetStringUTFChars(s, nullptr);
                text = chars;
                e->ReleaseStringUTFChars(s, chars);
                e->DeleteLocalRef(s);
            }
        }
        // toString() may throw as well; that exception is dropped and the general text stays.
        e->ExceptionClear();
        e->DeleteLocalRef(c);
    }
    e->DeleteLocalRef(ex);
    error_ = during + ": " + text;
    return true;
}

JavaRef JniAndroidBridge::findClass(const std::string& name) {
    error_.clear();
    JNIEnv* e = env();
    if (!e) return nullptr;
    jclass c = e->FindClass(slashed(name).c_str());
    if (threw(e, "class " + name)) return nullptr;
    return keep(e, c);
}

JavaRef JniAndroidBridge::newObject(const std::string& className, const std::string& signature,
                                    const std::vector<JavaArg>& args) {
    error_.clear();
    JNIEnv* e = env();
    if (!e) return nullptr;
    jclass c = e->FindClass(slashed(className).c_str());
    if (threw(e, "class " + className)) return nullptr;
    JavaRef made;
    // The lookup runs first and threw() checks it before init is used. The class reference is
    // released below on both paths.
    if (jmethodID init = e->GetMethodID(c, "<init>", signature.c_str()); !threw(e, "constructor " + className + signature)) {
        Arguments a(*this, e, args);
        // With a bad argument o stays null, threw() finds nothing, and keep() returns null, so the
        // error set by unwrap() survives.
        jobject o = a.ok() ? e->NewObjectA(c, init, a.values()) : nullptr;
        if (!threw(e, "new " + className)) made = keep(e, o);
    }
    e->DeleteLocalRef(c);
    return made;
}

std::string JniAndroidBridge::getStaticString(const JavaRef& cls, const std::string& field) {
    error_.clear();
    JNIEnv* e = env();
    auto c = static_cast<jclass>(unwrap(cls, "class"));
    if (!e || !c) return "";
    jfieldID id = e->GetStaticFieldID(c, field.c_str(), "Ljava/lang/String;");
    if (threw(e, "static field " + field)) return "";
    auto s = static_cast<jstring>(e->GetStaticObjectField(c, id));
    if (threw(e, "static field " + field)) return "";
    // A null Java field reads as an empty string with no error, so callers tell it from a failure
    // by error_.
    if (!s) return "";
    const char* chars = e->GetStringUTFChars(s, nullptr);
    std::string out = chars;
    e->ReleaseStringUTFChars(s, chars);
    e->DeleteLocalRef(s);
    return out;
}

JavaRef JniAndroidBridge::callObject(const JavaRef& target, const std::string& method, const std::string& signature,
                                     const std::vector<JavaArg>& args) {
    error_.clear();
    JNIEnv* e = env();
    jobject o = unwrap(target, "target");
    if (!e || !o) return nullptr;
    jclass c = e->GetObjectClass(o);
    jmethodID id = e->GetMethodID(c, method.c_str(), signature.c_str());
    // The method ID does not need this reference: it holds as long as the class is loaded, and the
    // target object keeps it loaded.
    e->DeleteLocalRef(c);
    if (threw(e, "method " + method + signature)) return nullptr;
    Arguments a(*this, e, args);
    if (!a.ok()) return nullptr;
    jobject r = e->CallObjectMethodA(o, id, a.values());
    if (threw(e, method)) return nullptr;
    return keep(e, r);
}

JavaRef JniAndroidBridge::callStaticObject(const JavaRef& cls, const std::string& method,
                                           const std::string& signature, const std::vector<JavaArg>& args) {
    error_.clear();
    JNIEnv* e = env();
    auto c = static_cast<jclass>(unwrap(cls, "class"));
    if (!e || !c) return nullptr;
    jmethodID id = e->GetStaticMethodID(c, method.c_str(), signature.c_str());
    if (threw(e, "static method " + method + signature)) return nullptr;
    Arguments a(*this, e, args);
    if (!a.ok()) return nullptr;
    jobject r = e->CallStaticObjectMethodA(c, id, a.values());
    if (threw(e, method)) return nullptr;
    return keep(e, r);
}

void JniAndroidBridge::callVoid(const JavaRef& target, const std::string& method, const std::string& signature,
                                const std::vector<JavaArg>& args) {
    error_.clear();
    JNIEnv* e = env();
    jobject o = unwrap(target, "target");
    if (!e || !o) return;
    jclass c = e->GetObjectClass(o);
    jmethodID id = e->GetMethodID(c, method.c_str(), signature.c_str());
    e->DeleteLocalRef(c);
    if (threw(e, "method " + method + signature)) return;
    Arguments a(*this, e, args);
    if (!a.ok()) return;
    e->CallVoidMethodA(o, id, a.values());
    // The result is not needed: there is nothing to return, and a failure shows in error_.
    threw(e, method);
}

JavaRef JniAndroidBridge::currentActivity() {
    error_.clear();
    JNIEnv* e = env();
    if (!e) return nullptr;
    jobject activity = activity_ ? activity_(e) : nullptr;
    // An exception in the getter is reported as such, before a null activity is taken to mean that
    // there is none.
    if (threw(e, "the current activity")) return nullptr;
    if (!activity) error_ = "there is no current activity";
    return keep(e, activity);
}

}  // namespace sw
