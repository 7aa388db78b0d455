#include "engine/Scheduler.h"

#include <algorithm>

#include "platform/Behaviour.h"
#include "platform/Registry.h"

void Scheduler::Push(double due, uint32_t call) {
    calls_[call].due = due;
    queue_.Add(due, call, calls_[call].serial);
}

void Scheduler::Add(Behaviour& owner, const MethodInfo& method, double due, double rate) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = uint32_t(calls_.size());
        calls_.emplace_back();
    }
    Call& c = calls_[index];
    c.owner = &owner;
    c.method = &method;
    c.rate = rate;
    c.live = true;
    c.prevOfOwner = Behaviour::kNoEntry;
    c.nextOfOwner = owner.firstInvoke_;
    if (c.nextOfOwner != Behaviour::kNoEntry) calls_[c.nextOfOwner].prevOfOwner = index;
    owner.firstInvoke_ = index;
    ++live_;
    Push(due, index);
}

void Scheduler::Free(uint32_t call) {
    Call& c = calls_[call];
    c.live = false;
    if (c.prevOfOwner != Behaviour::kNoEntry)
        calls_[c.prevOfOwner].nextOfOwner = c.nextOfOwner;
    else
        c.owner->firstInvoke_ = c.nextOfOwner;
    if (c.nextOfOwner != Behaviour::kNoEntry) calls_[c.nextOfOwner].prevOfOwner = c.prevOfOwner;
    c.owner = nullptr;
    ++c.serial;
    --live_;
    free_.push_back(call);
}

void Scheduler::RunDue(double now) {
    due_.clear();
    queue_.TakeDue(now, due_);
    for (const TimedQueue::Entry& e : due_) {
        Call& c = calls_[e.id];
        if (!c.live || c.serial != e.serial) continue;
        Behaviour* owner = c.owner;
        const MethodInfo* method = c.method;
        if (c.rate < 0) {
            Free(e.id);
        } else {
            // Repeat from the due time, not from now, so a repeating call never drifts.
            Push(std::max(c.due + c.rate, now), e.id);
        }
        method->call(owner, Value{});
    }
}

void Scheduler::Cancel(Behaviour& owner, std::string_view method) {
    for (uint32_t i = owner.firstInvoke_; i != Behaviour::kNoEntry;) {
        const uint32_t next = calls_[i].nextOfOwner;
        if (method.empty() || calls_[i].method->name == method) Free(i);
        i = next;
    }
}

bool Scheduler::IsPending(const Behaviour& owner, std::string_view method) const {
    for (uint32_t i = owner.firstInvoke_; i != Behaviour::kNoEntry; i = calls_[i].nextOfOwner)
        if (method.empty() || calls_[i].method->name == method) return true;
    return false;
}
