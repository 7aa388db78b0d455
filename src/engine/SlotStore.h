#pragma once
// Slots for what waits on behalf of a behaviour: its scheduled calls and its routines.
//
// A slot freed is reused by the next one added. Each slot has a serial, bumped when it is added
// and when it is freed (odd while live), so an entry filed in a queue under an older serial is
// known to be stale and skipped. Each owner (by its handle's slot index) heads a list of its live
// slots, so stopping or cancelling what one behaviour has visits only its own.
//
// Layout: serials, items and owner lists sit in three arrays by slot, so the check a queue makes
// for each entry it takes reads four bytes from a dense array, and the lists are read only when
// slots are added, freed or visited by owner.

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
            free_.pop_back();  // its item was reset when it was freed
        } else {
            index = uint32_t(items_.size());
            items_.emplace_back();
            serials_.push_back(0);
            links_.emplace_back();
        }
        if (owner >= heads_.size()) heads_.resize(owner + 1, kNone);
        ++serials_[index];
        Link& l = links_[index];
        l.owner = owner;
        l.prev = kNone;
        l.next = heads_[owner];
        if (l.next != kNone) links_[l.next].prev = index;
        heads_[owner] = index;
        ++live_;
        return index;
    }

    // Unlinks the slot from its owner's list and makes every serial filed for it stale.
    void Free(uint32_t index) {
        if (!IsLive(index)) return;
        const Link& l = links_[index];
        if (l.prev != kNone)
            links_[l.prev].next = l.next;
        else
            heads_[l.owner] = l.next;
        if (l.next != kNone) links_[l.next].prev = l.prev;
        items_[index] = Item{};
        ++serials_[index];
        --live_;
        free_.push_back(index);
    }

    Item& operator[](uint32_t index) { return items_[index]; }
    const Item& operator[](uint32_t index) const { return items_[index]; }
    uint32_t serial(uint32_t index) const { return serials_[index]; }
    // Live, and still the slot that was filed under `serial` (a serial filed is a live one).
    bool Current(uint32_t index, uint32_t serial) const { return serials_[index] == serial; }
    // Starts fetching what Current reads, for a slot a queue reaches soon.
    void PrefetchSerial(uint32_t index) const { __builtin_prefetch(&serials_[index]); }

    // Calls f(index) for each live slot of `owner`, newest first; f may free the slot it is
    // given (and add new ones, which it is not given).
    template <class F>
    void ForEachOf(uint32_t owner, F&& f) {
        if (owner >= heads_.size()) return;
        for (uint32_t i = heads_[owner]; i != kNone;) {
            const uint32_t next = links_[i].next;
            f(i);
            i = next;
        }
    }
    // Whether any live slot of `owner` satisfies pred(item).
    template <class P>
    bool AnyOf(uint32_t owner, P&& pred) const {
        if (owner >= heads_.size()) return false;
        for (uint32_t i = heads_[owner]; i != kNone; i = links_[i].next)
            if (pred(items_[i])) return true;
        return false;
    }

    // Every live slot, in slot order.
    template <class F>
    void ForEachLive(F&& f) {
        for (uint32_t i = 0; i < items_.size(); ++i)
            if (IsLive(i)) f(i);
    }

    size_t live() const { return live_; }

private:
    struct Link {
        uint32_t owner = 0;
        uint32_t prev = kNone, next = kNone;
    };
    bool IsLive(uint32_t index) const { return serials_[index] & 1; }

    std::vector<uint32_t> serials_;
    std::vector<Item> items_;
    std::vector<Link> links_;
    std::vector<uint32_t> free_;
    std::vector<uint32_t> heads_;  // by owner, the newest of its live slots
    size_t live_ = 0;
};
