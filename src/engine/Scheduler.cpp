#include "engine/Scheduler.h"

#include <algorithm>

#include "platform/Behaviour.h"
#include "platform/Registry.h"

namespace {
// Frame times are sums of float steps; a microsecond of slack keeps "0.5 s later" from
// slipping a whole frame on rounding.
constexpr double kDueSlack = 1e-6;
}  // namespace

void Scheduler::Push(double due, uint32_t call) {
    heap_.push_back({due, nextSeq_++, call, calls_[call].serial});
    // A lambda rather than Later's address, so the heap code inlines the comparison.
    std::push_heap(heap_.begin(), heap_.end(),
                   [](const Entry& a, const Entry& b) { return Later(a, b); });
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
    ++owner.invokeCount_;
    ++live_;
    Push(due, index);
}

void Scheduler::Free(uint32_t call) {
    Call& c = calls_[call];
    c.live = false;
    --c.owner->invokeCount_;
    c.owner = nullptr;
    ++c.serial;
    --live_;
    free_.push_back(call);
}

void Scheduler::RunDue(double now) {
    const uint64_t limit = nextSeq_;
    while (!heap_.empty()) {
        const Entry top = heap_.front();
        if (top.due > now + kDueSlack || top.seq >= limit) break;
        std::pop_heap(heap_.begin(), heap_.end(),
                      [](const Entry& a, const Entry& b) { return Later(a, b); });
        heap_.pop_back();
        Call& c = calls_[top.call];
        if (!c.live || c.serial != top.serial) continue;
        Behaviour* owner = c.owner;
        const MethodInfo* method = c.method;
        if (c.rate < 0) {
            Free(top.call);
        } else {
            // Repeat from the due time, not from now, so a repeating call never drifts.
            Push(std::max(top.due + c.rate, now), top.call);
        }
        method->call(owner, Value{});
    }
}

void Scheduler::Cancel(Behaviour& owner, std::string_view method) {
    int left = owner.invokeCount_;
    for (uint32_t i = 0; i < calls_.size() && left > 0; ++i) {
        Call& c = calls_[i];
        if (!c.live || c.owner != &owner) continue;
        --left;
        if (method.empty() || c.method->name == method) Free(i);
    }
}

bool Scheduler::IsPending(const Behaviour& owner, std::string_view method) const {
    if (owner.invokeCount_ == 0) return false;
    for (const Call& c : calls_)
        if (c.live && c.owner == &owner && (method.empty() || c.method->name == method))
            return true;
    return false;
}
