#pragma once
// Weak references to objects and components. A Ref reads empty once its target is destroyed,
// or once the world that made it is gone; it never dangles.

#include <cstdint>
#include <type_traits>
#include <vector>

#include "platform/Value.h"

class Object;

// The table every live object and component has a slot in. Serials are unique for the whole
// process, so a reference kept across worlds can never pick up a newcomer in an old slot.
struct HandleTable {
    struct Slot {
        Object* target = nullptr;
        uint32_t serial = 0;
    };
    std::vector<Slot> slots{Slot{}};  // slot 0 is the empty reference

    Object* Resolve(HandleValue h) const {
        if (h.index == 0 || h.index >= slots.size()) return nullptr;
        const Slot& s = slots[h.index];
        return s.serial == h.serial ? s.target : nullptr;
    }

    static HandleTable* current;
};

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
        if (handle_.index == 0 || HandleTable::current == nullptr) return nullptr;
        return static_cast<T*>(HandleTable::current->Resolve(handle_));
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
