#pragma once
// Calls of a behaviour's own methods scheduled by name, due on scaled time.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/TimedQueue.h"

class Behaviour;
struct MethodInfo;

class Scheduler {
public:
    // `rate` < 0 means once.
    void Add(Behaviour& owner, const MethodInfo& method, double due, double rate);
    // Runs every call due at `now`, earliest first, equal times in scheduling order. Calls
    // scheduled while this runs wait for the next pass.
    void RunDue(double now);
    void Cancel(Behaviour& owner, std::string_view method);  // empty name: all of them
    bool IsPending(const Behaviour& owner, std::string_view method) const;
    size_t pending() const { return live_; }

private:
    struct Call {
        Behaviour* owner = nullptr;
        const MethodInfo* method = nullptr;
        double due = 0;  // exact, for repeating
        double rate = -1;
        uint32_t serial = 0;  // bumped when the slot is freed, so stale entries are skipped
        uint32_t prevOfOwner = 0, nextOfOwner = 0;  // the owner's list of its pending calls
        bool live = false;
    };
    void Push(double due, uint32_t call);
    void Free(uint32_t call);

    TimedQueue queue_;
    std::vector<TimedQueue::Entry> due_;  // this pass's, earliest first
    std::vector<Call> calls_;
    std::vector<uint32_t> free_;
    size_t live_ = 0;
};
