#pragma once
#include <string>
#include <vector>

namespace sw {

// A library opened while the game runs instead of by the loader before main: the large ones
// the first frame does not need (SDL_mixer, libcurl) each bring tens of libraries of their
// own. The handle is never closed, since some of them leave exit handlers behind.
class SharedLibrary {
public:
    // Tries each name in turn; false with error() naming the library and the loader's reason.
    bool open(const std::vector<std::string>& names);
    // The function of that name, or false with error() saying which one is missing.
    template <class Fn>
    bool find(Fn& fn, const char* name) {
        fn = reinterpret_cast<Fn>(symbol(name));
        return fn != nullptr;
    }
    const std::string& error() const { return error_; }

private:
    void* symbol(const char* name);
    void* handle_ = nullptr;
    std::string name_;
    std::string error_;
};

}  // namespace sw
