#include "engine/Routines.h"

#include <algorithm>
#include <exception>

#include "platform/Behaviour.h"

Routines::~Routines() {
    for (Slot& s : slots_)
        if (s.handle) s.handle.destroy();
}

void Routines::Start(Behaviour& owner, Routine::Handle handle, std::string_view name) {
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
    s.name = name;
    s.running = false;
    s.stopRequested = false;
    s.prevOfOwner = Behaviour::kNoEntry;
    s.nextOfOwner = owner.firstRoutine_;
    if (s.nextOfOwner != Behaviour::kNoEntry) slots_[s.nextOfOwner].prevOfOwner = index;
    owner.firstRoutine_ = index;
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
            errors_.push_back("routine '" + std::string(s.name) + "' failed: " + e.what());
        } catch (...) {
            errors_.push_back("routine '" + std::string(s.name) + "' failed");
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
            // No time to wait (NaN included): due now, so resumed in the next pass.
            timed_.Add(p.seconds > 0 ? now_ + p.seconds : now_, index, s.serial);
            break;
        case WaitKind::EndOfFrame:
            endOfFrame_.push_back({index, s.serial, frame_});
            break;
        case WaitKind::PhysicsStep:
            physics_.push_back({index, s.serial, frame_});
            break;
        case WaitKind::NextFrame:
        case WaitKind::None:  // never: a routine suspends only at one of the waits
            nextFrame_.push_back({index, s.serial, frame_});
            break;
    }
}

void Routines::Free(uint32_t index) {
    Slot& s = slots_[index];
    if (s.handle) s.handle.destroy();
    s.handle = {};
    if (s.prevOfOwner != Behaviour::kNoEntry)
        slots_[s.prevOfOwner].nextOfOwner = s.nextOfOwner;
    else
        s.owner->firstRoutine_ = s.nextOfOwner;
    if (s.nextOfOwner != Behaviour::kNoEntry) slots_[s.nextOfOwner].prevOfOwner = s.prevOfOwner;
    s.owner = nullptr;
    s.name = {};
    ++s.serial;
    --live_;
    free_.push_back(index);
}

void Routines::Stop(Behaviour& owner, std::string_view name) {
    for (uint32_t i = owner.firstRoutine_; i != Behaviour::kNoEntry;) {
        Slot& s = slots_[i];
        const uint32_t next = s.nextOfOwner;
        if (name.empty() || s.name == name) {
            if (s.running)
                s.stopRequested = true;  // freed when it next suspends
            else
                Free(i);
        }
        i = next;
    }
}

bool Routines::HasAny(const Behaviour& owner) const {
    for (uint32_t i = owner.firstRoutine_; i != Behaviour::kNoEntry; i = slots_[i].nextOfOwner)
        if (!slots_[i].stopRequested) return true;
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
    // Seconds waits due by now, earliest first. Routines filed while these resume wait for the
    // next pass, zero waits included.
    due_.clear();
    timed_.TakeDue(now, due_);
    // Each resume touches a slot, a coroutine frame and a behaviour scattered over the heap:
    // the slot a few places ahead is fetched early, then what it points to.
    constexpr size_t kSlotAhead = 8, kFrameAhead = 4;
    const size_t n = due_.size();
    for (size_t k = 0; k < n; ++k) {
        if (k + kSlotAhead < n) __builtin_prefetch(&slots_[due_[k + kSlotAhead].id]);
        if (k + kFrameAhead < n) {
            const Slot& ahead = slots_[due_[k + kFrameAhead].id];
            if (ahead.handle) {
                __builtin_prefetch(ahead.handle.address());
                __builtin_prefetch(ahead.owner);
            }
        }
        const TimedQueue::Entry& e = due_[k];
        if (Current(e.id, e.serial)) Resume(e.id);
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
