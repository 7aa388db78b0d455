#pragma once
// Calls of a behaviour's own methods scheduled by name, due on scaled time.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/SlotStore.h"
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
    size_t pending() const { return calls_.live(); }

private:
    struct Call {
        Behaviour* owner = nullptr;
        const MethodInfo* method = nullptr;
        double due = 0;  // exact, for repeating
        double rate = -1;
    };
    void Push(double due, uint32_t call);

    TimedQueue queue_;
    std::vector<TimedQueue::Entry> due_;  // this pass's, earliest first
    SlotStore<Call> calls_;
};
