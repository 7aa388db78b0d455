#pragma once
// The slots every live object and component of a world has a handle in.
//
// A freed slot is reused by the next object made, so the table is as long as the most objects
// alive at once, not every object ever made. Each allocation stamps its slot with a serial
// drawn from one process-wide counter, so a Ref to an object gone from a reused slot, or a Ref
// kept from another world, never matches the newcomer: it reads empty.
//
// Slot indices are dense and stable while an object lives, so the engine keeps its own
// per-object tables (transform caches, child indices) indexed by them.

#include <cstdint>
#include <vector>

#include "platform/Value.h"

class Object;

class HandleTable {
public:
    HandleValue Allocate(Object& target);
    // The slot is free for reuse at once; the serial it held is never handed out again.
    void Free(HandleValue h);

    Object* Resolve(HandleValue h) const {
        if (h.index == 0 || h.index >= slots_.size()) return nullptr;
        const Slot& s = slots_[h.index];
        return s.serial == h.serial ? s.target : nullptr;
    }

    // Slots made so far, slot 0 (the empty handle) included: one past the highest index.
    size_t capacity() const { return slots_.size(); }
    size_t live() const { return slots_.size() - 1 - free_.size(); }

private:
    struct Slot {
        Object* target = nullptr;
        uint32_t serial = 0;
    };
    std::vector<Slot> slots_{Slot{}};  // slot 0 is the empty reference
    std::vector<uint32_t> free_;
};
