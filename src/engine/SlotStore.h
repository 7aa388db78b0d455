#pragma once
// Slots for what waits on behalf of a behaviour: its scheduled calls and its routines.
//
// A slot freed is reused by the next one added. Each slot has a serial, bumped when it is freed,
// so an entry filed in a queue under an older serial is known to be stale and skipped. Each
// owner (by its handle's slot index) heads a list of its live slots, so stopping or cancelling
// what one behaviour has visits only its own.

#include <cstdint>
#include <vector>

template <class Item>
class SlotStore {
public:
    static constexpr uint32_t kNone = UINT32_MAX;

    // A new live slot of `owner`, at the head of its list. `Item` is reset to its default.
    uint32_t Add(uint32_t owner) {
        uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = uint32_t(slots_.size());
            slots_.emplace_back();
        }
        if (owner >= heads_.size()) heads_.resize(owner + 1, kNone);
        Slot& s = slots_[index];
        s.item = Item{};
        s.owner = owner;
        s.live = true;
        s.prev = kNone;
        s.next = heads_[owner];
        if (s.next != kNone) slots_[s.next].prev = index;
        heads_[owner] = index;
        ++live_;
        return index;
    }

    // Unlinks the slot from its owner's list and makes every serial filed for it stale.
    void Free(uint32_t index) {
        Slot& s = slots_[index];
        if (!s.live) return;
        if (s.prev != kNone)
            slots_[s.prev].next = s.next;
        else
            heads_[s.owner] = s.next;
        if (s.next != kNone) slots_[s.next].prev = s.prev;
        s.live = false;
        s.item = Item{};
        ++s.serial;
        --live_;
        free_.push_back(index);
    }

    Item& operator[](uint32_t index) { return slots_[index].item; }
    const Item& operator[](uint32_t index) const { return slots_[index].item; }
    uint32_t serial(uint32_t index) const { return slots_[index].serial; }
    // Live, and still the slot that was filed under `serial`.
    bool Current(uint32_t index, uint32_t serial) const {
        return slots_[index].live && slots_[index].serial == serial;
    }
    const void* address(uint32_t index) const { return &slots_[index]; }

    // Calls f(index) for each live slot of `owner`, newest first; f may free the slot it is
    // given (and add new ones, which it is not given).
    template <class F>
    void ForEachOf(uint32_t owner, F&& f) {
        if (owner >= heads_.size()) return;
        for (uint32_t i = heads_[owner]; i != kNone;) {
            const uint32_t next = slots_[i].next;
            f(i);
            i = next;
        }
    }
    // Whether any live slot of `owner` satisfies pred(item).
    template <class P>
    bool AnyOf(uint32_t owner, P&& pred) const {
        if (owner >= heads_.size()) return false;
        for (uint32_t i = heads_[owner]; i != kNone; i = slots_[i].next)
            if (pred(slots_[i].item)) return true;
        return false;
    }

    // Every live slot, in slot order.
    template <class F>
    void ForEachLive(F&& f) {
        for (uint32_t i = 0; i < slots_.size(); ++i)
            if (slots_[i].live) f(i);
    }

    size_t live() const { return live_; }

private:
    struct Slot {
        Item item{};
        uint32_t serial = 0;
        uint32_t owner = 0;
        uint32_t prev = kNone, next = kNone;
        bool live = false;
    };
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    std::vector<uint32_t> heads_;  // by owner, the newest of its live slots
    size_t live_ = 0;
};
