#pragma once
// Weak references to objects and components. A Ref reads empty once its target is destroyed,
// or once the world that made it is gone; it never dangles.

#include <cstdint>
#include <type_traits>

#include "platform/Value.h"

class Object;

// What a handle names in the current world, or nullptr when its target is gone or the handle is
// from another world. Implemented by the runtime. The game's objects live on the main thread: on
// any other thread every handle resolves to nullptr.
Object* ResolveHandle(HandleValue h);

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target);
    Ref(T& target) : Ref(&target) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : handle_(other.handle()) {}

    static Ref FromHandle(HandleValue h) {
        Ref r;
        r.handle_ = h;
        return r;
    }

    // The target, or nullptr when it was never set or has been destroyed.
    T* Get() const {
        if (handle_.index == 0) return nullptr;
        return static_cast<T*>(ResolveHandle(handle_));
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }

    HandleValue handle() const { return handle_; }
    void Reset() { handle_ = {}; }

private:
    HandleValue handle_;
};
