#pragma once
// The routines of every behaviour and the queues they wait in.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/SlotStore.h"
#include "engine/TimedQueue.h"
#include "platform/Routine.h"

class Behaviour;

class Routines {
public:
    ~Routines();

    // Runs the routine at once up to its first wait, then files it by what it waits for.
    // `name`: the registered routine method it was started by, or empty; the registry keeps the
    // text for the life of the process.
    void Start(Behaviour& owner, Routine::Handle handle, std::string_view name);
    void Stop(Behaviour& owner, std::string_view name);  // empty name: all of them
    bool HasAny(const Behaviour& owner) const;

    // The frame's clock, for waits filed from now on.
    void SetClock(double now, long frame) {
        now_ = now;
        frame_ = frame;
    }
    void ResumeDue(double now, long frame);  // seconds and next-frame waits
    void ResumeEndOfFrame();
    void ResumePhysicsStep();
    size_t running() const { return slots_.live(); }

    // Errors a routine threw, for the log.
    std::vector<std::string> TakeErrors() { return std::move(errors_); }

private:
    struct Slot {
        Routine::Handle handle;
        Behaviour* owner = nullptr;
        std::string_view name;
        bool running = false;
        bool stopRequested = false;
    };
    struct Waiting {
        uint32_t slot;
        uint32_t serial;
        long frame;
    };
    void Resume(uint32_t slot);
    void File(uint32_t slot);
    void Free(uint32_t slot);
    bool Current(uint32_t slot, uint32_t serial) const { return slots_.Current(slot, serial); }

    SlotStore<Slot> slots_;
    TimedQueue timed_;                    // seconds waits
    std::vector<TimedQueue::Entry> due_;  // this pass's, earliest first
    std::vector<Waiting> nextFrame_, endOfFrame_, physics_, scratch_;
    double now_ = 0;
    long frame_ = 0;
    std::vector<std::string> errors_;
};
