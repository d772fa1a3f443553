#include "core/shared_library.h"

#include <dlfcn.h>

namespace sw {

bool SharedLibrary::open(const std::vector<std::string>& names) {
    error_.clear();
    for (const std::string& name : names) {
        // Its own symbols stay its own: nothing later binds to them by accident.
        if ((handle_ = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL))) {
            name_ = name;
            return true;
        }
        const char* why = dlerror();
        error_ += (error_.empty() ? "" : "; ") + std::string(why ? why : name + ": cannot be opened");
    }
    return false;
}

void* SharedLibrary::symbol(const char* name) {
    void* fn = handle_ ? dlsym(handle_, name) : nullptr;
    if (!fn) error_ = name_ + " has no " + name;
    return fn;
}

}  // namespace sw
