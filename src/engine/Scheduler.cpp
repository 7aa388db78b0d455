/*
 * Keeps each scheduled call in a slot and files its due time in a queue under the slot's serial.
 * Cancelling just frees the slot; the queue entry stays behind and RunDue skips it by its outdated
 * serial.
 */
#include "engine/Scheduler.h"

#include <algorithm>

#include "platform/Behaviour.h"
#include "platform/Registry.h"

void Scheduler::Push(double due, uint32_t call) {
    calls_[call].due = due;
    queue_.Add(due, call, calls_.serial(call));
}

void Scheduler::Add(Behaviour& owner, const MethodInfo& method, double due, double rate) {
    const uint32_t index = calls_.Add(owner.handle().index);
    Call& c = calls_[index];
    c.owner = &owner;
    c.method = &method;
    c.rate = rate;
    Push(due, index);
}

void Scheduler::RunDue(double now) {
    due_.clear();
    queue_.TakeDue(now, due_);
    for (const TimedQueue::Entry& e : due_) {
        if (!calls_.Current(e.id, e.serial)) continue;
        Call& c = calls_[e.id];
        Behaviour* owner = c.owner;
        const MethodInfo* method = c.method;
        if (c.rate < 0) {
            // Freed or filed again before the method runs, so the method may cancel or schedule
            // calls itself. Owner and method were copied out first, since Free resets the item and
            // a later Add may move it.
            calls_.Free(e.id);
        } else {
            // Repeat from the due time, not from now, so a repeating call never drifts.
            Push(std::max(c.due + c.rate, now), e.id);
        }
        method->call(owner, Value{});
    }
}

void Scheduler::Cancel(Behaviour& owner, std::string_view method) {
    calls_.ForEachOf(owner.handle().index, [&](uint32_t i) {
        if (method.empty() || calls_[i].method->name == method) calls_.Free(i);
    });
}

bool Scheduler::IsPending(const Behaviour& owner, std::string_view method) const {
    return calls_.AnyOf(owner.handle().index,
                        [&](const Call& c) { return method.empty() || c.method->name == method; });
}
