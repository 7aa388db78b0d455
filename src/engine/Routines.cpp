#include "engine/Routines.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/Behaviour.h"
#include "platform/Registry.h"

Routines::~Routines() {
    slots_.ForEachLive([this](uint32_t i) {
        if (slots_[i].handle) slots_[i].handle.destroy();
    });
}

void Routines::Start(Behaviour& owner, Routine::Handle handle, std::string_view name) {
    if (!handle) return;
    if (owner.handle().index == 0) {  // destroyed: it could never be stopped
        handle.destroy();
        errors_.push_back(
            "StartRoutine: this " + owner.type().name + " has been destroyed, so the routine" +
            (name.empty() ? std::string() : " '" + std::string(name) + "'") + " does not run");
        return;
    }
    const uint32_t index = slots_.Add(owner.handle().index);
    Slot& s = slots_[index];
    s.handle = handle;
    s.owner = &owner;
    s.name = name;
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
    const auto& p = slots_[index].handle.promise();
    const uint32_t serial = slots_.serial(index);
    switch (p.wait) {
        case WaitKind::Seconds:
            // No time to wait (NaN included): due now, so resumed in the next pass.
            timed_.Add(p.seconds > 0 ? now_ + p.seconds : now_, index, serial);
            break;
        case WaitKind::EndOfFrame:
            endOfFrame_.push_back({index, serial, frame_});
            break;
        case WaitKind::PhysicsStep:
            physics_.push_back({index, serial, frame_});
            break;
        case WaitKind::NextFrame:
        case WaitKind::None:  // never: a routine suspends only at one of the waits
            nextFrame_.push_back({index, serial, frame_});
            break;
    }
}

void Routines::Free(uint32_t index) {
    if (slots_[index].handle) slots_[index].handle.destroy();
    slots_.Free(index);
}

void Routines::Stop(Behaviour& owner, std::string_view name) {
    slots_.ForEachOf(owner.handle().index, [&](uint32_t i) {
        Slot& s = slots_[i];
        if (!name.empty() && s.name != name) return;
        if (s.running)
            s.stopRequested = true;  // freed when it next suspends
        else
            Free(i);
    });
}

bool Routines::HasAny(const Behaviour& owner) const {
    return slots_.AnyOf(owner.handle().index, [](const Slot& s) { return !s.stopRequested; });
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
        if (k + kSlotAhead < n) __builtin_prefetch(slots_.address(due_[k + kSlotAhead].id));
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
