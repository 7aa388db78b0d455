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
    // Read when a routine starts, stops or fails: a resume reads its queue entry, the slot's
    // serial, the coroutine frame and, to fetch its fields early, the owner from `owners_`.
    struct Slot {
        Routine::Handle handle;
        std::string_view name;
    };
    struct Waiting {
        uint32_t id;  // the slot
        uint32_t serial;
        long frame;
        void* address;  // the coroutine frame
    };
    // A routine in the middle of a resume (one inside another when a routine starts one).
    struct Running {
        uint32_t id;
        bool stopRequested;
    };
    void Resume(uint32_t slot, Routine::Handle handle);
    void File(uint32_t slot, const Routine::promise_type& promise, void* address);
    void Fail(uint32_t slot);
    void Free(uint32_t slot);
    Running* FindRunning(uint32_t slot);
    // Resumes, in order, the routines filed in `due` that are still current, except those
    // hold(entry) keeps for later.
    template <class Entry, class Hold>
    void ResumeAll(const std::vector<Entry>& due, Hold hold);

    SlotStore<Slot> slots_;
    std::vector<Behaviour*> owners_;  // by slot, packed: what a pass reads for each entry ahead
    std::vector<Running> running_;
    TimedQueue timed_;                    // seconds waits
    std::vector<TimedQueue::Entry> due_;  // this pass's, earliest first
    std::vector<Waiting> nextFrame_, endOfFrame_, physics_, scratch_;
    double now_ = 0;
    long frame_ = 0;
    std::vector<std::string> errors_;
};
