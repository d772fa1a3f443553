#pragma once
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace sw {

// A class or an object on the Java side, held for as long as a handle to it lives.
class JavaObject {
public:
    virtual ~JavaObject() = default;
};
using JavaRef = std::shared_ptr<JavaObject>;
// One argument of a call: a text or an object.
using JavaArg = std::variant<std::string, JavaRef>;

// The Android platform's classes and the engine's current activity, reached by name. Method
// signatures are written as JNI writes them: "(Ljava/lang/String;)Landroid/content/Intent;".
// A call that fails returns an empty handle (or text) and leaves the reason in lastError();
// every call starts by clearing it.
class AndroidBridge {
public:
    virtual ~AndroidBridge() = default;
    virtual JavaRef findClass(const std::string& name) = 0;
    virtual JavaRef newObject(const std::string& className, const std::string& signature,
                              const std::vector<JavaArg>& args) = 0;
    virtual std::string getStaticString(const JavaRef& cls, const std::string& field) = 0;
    virtual JavaRef callObject(const JavaRef& target, const std::string& method, const std::string& signature,
                               const std::vector<JavaArg>& args) = 0;
    virtual JavaRef callStaticObject(const JavaRef& cls, const std::string& method, const std::string& signature,
                                     const std::vector<JavaArg>& args) = 0;
    virtual void callVoid(const JavaRef& target, const std::string& method, const std::string& signature,
                          const std::vector<JavaArg>& args) = 0;
    virtual JavaRef currentActivity() = 0;
    const std::string& lastError() const { return error_; }

protected:
    std::string error_;
};

}  // namespace sw
