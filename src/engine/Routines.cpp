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
    if (index >= owners_.size()) owners_.resize(index + 1);
    owners_[index] = &owner;
    Slot& s = slots_[index];
    s.handle = handle;
    s.name = name;
    Resume(index, handle);
}

inline void Routines::File(uint32_t index, const Routine::promise_type& p, void* address) {
    const uint32_t serial = slots_.serial(index);
    if (p.wait == WaitKind::Seconds) {
        // No time to wait (NaN included): due now, so resumed in the next pass.
        timed_.Add(p.seconds > 0 ? now_ + p.seconds : now_, index, serial, address);
    } else if (p.wait == WaitKind::EndOfFrame) {
        endOfFrame_.push_back({index, serial, frame_, address});
    } else if (p.wait == WaitKind::PhysicsStep) {
        physics_.push_back({index, serial, frame_, address});
    } else {  // the next frame (never None: a routine suspends only at one of the waits)
        nextFrame_.push_back({index, serial, frame_, address});
    }
}

// Inline: the passes below are its hot callers.
inline void Routines::Resume(uint32_t index, Routine::Handle handle) {
    // No wait to reset first: a routine suspends only in one of the waits, which says which.
    running_.push_back({index, false});
    handle.resume();
    const bool stopRequested = running_.back().stopRequested;
    running_.pop_back();
    const Routine::promise_type& p = handle.promise();
    if (p.error) {
        Fail(index);
        return;
    }
    if (stopRequested || handle.done()) {
        Free(index);
        return;
    }
    File(index, p, handle.address());
}

void Routines::Fail(uint32_t index) {
    const Slot& s = slots_[index];
    try {
        std::rethrow_exception(s.handle.promise().error);
    } catch (const std::exception& e) {
        errors_.push_back("routine '" + std::string(s.name) + "' failed: " + e.what());
    } catch (...) {
        errors_.push_back("routine '" + std::string(s.name) + "' failed");
    }
    Free(index);
}

void Routines::Free(uint32_t index) {
    if (slots_[index].handle) slots_[index].handle.destroy();
    owners_[index] = nullptr;
    slots_.Free(index);
}

Routines::Running* Routines::FindRunning(uint32_t index) {
    for (Running& r : running_)
        if (r.id == index) return &r;
    return nullptr;
}

void Routines::Stop(Behaviour& owner, std::string_view name) {
    slots_.ForEachOf(owner.handle().index, [&](uint32_t i) {
        Slot& s = slots_[i];
        if (!name.empty() && s.name != name) return;
        if (Running* r = FindRunning(i)) {  // freed when it next suspends
            r->stopRequested = true;
        } else {
            Free(i);
        }
    });
}

template <class Entry, class Hold>
void Routines::ResumeAll(const std::vector<Entry>& due, Hold hold) {
    // Each resume touches a coroutine frame and the behaviour it works on, scattered over the
    // heap in an order unrelated to where they live. So the serial, the frame and the owner of
    // an entry some way ahead are fetched early, then, once the owner has arrived, the first
    // fields past its base, where a behaviour's own state starts.
    constexpr size_t kAhead = 16, kFieldsAhead = 8;
    const size_t n = due.size();
    for (size_t k = 0; k < n; ++k) {
        if (k + kAhead < n) {
            const Entry& ahead = due[k + kAhead];
            slots_.PrefetchSerial(ahead.id);
            __builtin_prefetch(ahead.address);
            __builtin_prefetch(&owners_[ahead.id]);
        }
        if (k + kFieldsAhead < n) {
            if (const Behaviour* owner = owners_[due[k + kFieldsAhead].id]) {
                const char* fields = reinterpret_cast<const char*>(owner) + sizeof(Behaviour);
                __builtin_prefetch(fields);
                __builtin_prefetch(fields + 64);
            }
        }
        const Entry& e = due[k];
        if (hold(e)) continue;
        if (slots_.Current(e.id, e.serial)) Resume(e.id, Routine::Handle::from_address(e.address));
    }
}

void Routines::ResumeDue(double now, long frame) {
    now_ = now;
    frame_ = frame;
    // Next-frame waits filed in an earlier frame; those filed in this one wait, in their place.
    scratch_.clear();
    std::swap(scratch_, nextFrame_);
    ResumeAll(scratch_, [&](const Waiting& w) {
        if (w.frame < frame) return false;
        nextFrame_.push_back(w);
        return true;
    });
    // Seconds waits due by now, earliest first. Routines filed while these resume wait for the
    // next pass, zero waits included.
    due_.clear();
    timed_.TakeDue(now, due_);
    ResumeAll(due_, [](const TimedQueue::Entry&) { return false; });
}

void Routines::ResumeEndOfFrame() {
    scratch_.clear();
    std::swap(scratch_, endOfFrame_);
    ResumeAll(scratch_, [](const Waiting&) { return false; });
}

void Routines::ResumePhysicsStep() {
    scratch_.clear();
    std::swap(scratch_, physics_);
    ResumeAll(scratch_, [](const Waiting&) { return false; });
}
