#pragma once
#include <memory>

namespace sw {

// Shared by an object or component and every handle to it; cleared when it is destroyed,
// so a handle reads empty instead of dangling.
struct LifeToken {
    bool alive = true;
};
using LifeTokenPtr = std::shared_ptr<LifeToken>;

// A weak handle to a scene object or a component.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { reset(target); }

    void reset(T* target = nullptr) {
        ptr_ = target;
        token_ = target ? target->lifeToken() : nullptr;
    }
    T* get() const { return token_ && token_->alive ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }

    // The raw target even after destroy; only for identity checks (template remapping).
    T* rawTarget() const { return ptr_; }

private:
    T* ptr_ = nullptr;
    LifeTokenPtr token_;
};

}  // namespace sw
