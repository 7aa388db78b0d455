#include "engine/Routines.h"

#include <algorithm>
#include <exception>

#include "platform/Behaviour.h"

namespace {
constexpr double kDueSlack = 1e-6;
}

Routines::~Routines() {
    for (Slot& s : slots_)
        if (s.handle) s.handle.destroy();
}

void Routines::Start(Behaviour& owner, Routine::Handle handle, std::string name) {
    if (!handle) return;
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = uint32_t(slots_.size());
        slots_.emplace_back();
    }
    Slot& s = slots_[index];
    s.handle = handle;
    s.owner = &owner;
    s.name = std::move(name);
    s.running = false;
    s.stopRequested = false;
    ++live_;
    Resume(index);
}

void Routines::Resume(uint32_t index) {
    {
        Slot& s = slots_[index];
        s.running = true;
        s.handle.promise().wait = WaitKind::None;
        s.handle.resume();
    }
    Slot& s = slots_[index];  // the routine may have started others and grown the table
    s.running = false;
    if (s.handle.promise().error) {
        try {
            std::rethrow_exception(s.handle.promise().error);
        } catch (const std::exception& e) {
            errors_.push_back(std::string("routine '") + s.name + "' failed: " + e.what());
        } catch (...) {
            errors_.push_back("routine '" + s.name + "' failed");
        }
        Free(index);
        return;
    }
    if (s.stopRequested || s.handle.done()) {
        Free(index);
        return;
    }
    File(index);
}

void Routines::File(uint32_t index) {
    Slot& s = slots_[index];
    const auto& p = s.handle.promise();
    switch (p.wait) {
        case WaitKind::Seconds:
            if (!(p.seconds > 0)) {  // NaN included: no time to wait
                ready_.push_back({now_, nextSeq_++, index, s.serial});
                break;
            }
            timed_.push_back({now_ + p.seconds, nextSeq_++, index, s.serial});
            // A lambda rather than Later's address, so the heap code inlines the comparison.
            std::push_heap(timed_.begin(), timed_.end(),
                           [](const Timed& a, const Timed& b) { return Later(a, b); });
            break;
        case WaitKind::EndOfFrame:
            endOfFrame_.push_back({index, s.serial, frame_});
            break;
        case WaitKind::PhysicsStep:
            physics_.push_back({index, s.serial, frame_});
            break;
        case WaitKind::NextFrame:
        case WaitKind::None:  // co_await of something else: treat as the next frame
            nextFrame_.push_back({index, s.serial, frame_});
            break;
    }
}

void Routines::Free(uint32_t index) {
    Slot& s = slots_[index];
    if (s.handle) s.handle.destroy();
    s.handle = {};
    s.owner = nullptr;
    s.name.clear();
    ++s.serial;
    --live_;
    free_.push_back(index);
}

void Routines::Stop(Behaviour& owner, std::string_view name) {
    for (uint32_t i = 0; i < slots_.size(); ++i) {
        Slot& s = slots_[i];
        if (!s.handle || s.owner != &owner) continue;
        if (!name.empty() && s.name != name) continue;
        if (s.running)
            s.stopRequested = true;  // freed when it next suspends
        else
            Free(i);
    }
}

bool Routines::HasAny(const Behaviour& owner) const {
    for (const Slot& s : slots_)
        if (s.handle && s.owner == &owner && !s.stopRequested) return true;
    return false;
}

void Routines::ResumeDue(double now, long frame) {
    now_ = now;
    frame_ = frame;
    // Next-frame waits filed in an earlier frame.
    scratch_.clear();
    std::swap(scratch_, nextFrame_);
    for (const Waiting& w : scratch_) {
        if (w.frame >= frame)
            nextFrame_.push_back(w);
        else if (Current(w.slot, w.serial))
            Resume(w.slot);
    }
    // Earliest first across the heap and the zero waits, as if they were one queue.
    const uint64_t limit = nextSeq_;
    for (;;) {
        const bool ready =
            !ready_.empty() && (timed_.empty() || Later(timed_.front(), ready_.front()));
        if (!ready && timed_.empty()) break;
        const Timed top = ready ? ready_.front() : timed_.front();
        if (top.due > now + kDueSlack || top.seq >= limit) break;
        if (ready) {
            ready_.pop_front();
        } else {
            std::pop_heap(timed_.begin(), timed_.end(),
                          [](const Timed& a, const Timed& b) { return Later(a, b); });
            timed_.pop_back();
        }
        if (Current(top.slot, top.serial)) Resume(top.slot);
    }
}

void Routines::ResumeEndOfFrame() {
    std::vector<Waiting> due;
    std::swap(due, endOfFrame_);
    for (const Waiting& w : due)
        if (Current(w.slot, w.serial)) Resume(w.slot);
}

void Routines::ResumePhysicsStep() {
    std::vector<Waiting> due;
    std::swap(due, physics_);
    for (const Waiting& w : due)
        if (Current(w.slot, w.serial)) Resume(w.slot);
}
