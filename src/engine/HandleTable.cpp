/*
 * Hands out slot-and-serial handles for objects and takes them back, so that a stale handle can be
 * told from the slot's next owner.
 */
#include "engine/HandleTable.h"

#include <atomic>

namespace {
// Shared by every world on every thread; serial 0 is never handed out.
std::atomic<uint32_t> nextSerial{1};

uint32_t NewSerial() {
    uint32_t s = nextSerial.fetch_add(1, std::memory_order_relaxed);
    // When the 32-bit counter wraps it yields 0, the serial of an empty slot, so another is drawn.
    return s != 0 ? s : nextSerial.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

HandleValue HandleTable::Allocate(Object& target) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = uint32_t(slots_.size());
        slots_.emplace_back();
    }
    slots_[index] = {&target, NewSerial()};
    return {index, slots_[index].serial};
}

void HandleTable::Free(HandleValue h) {
    // A second Free of the same handle fails the serial test, so its index cannot enter free_
    // twice.
    if (h.index == 0 || h.index >= slots_.size() || slots_[h.index].serial != h.serial) return;
    slots_[h.index] = {};
    free_.push_back(h.index);
}
