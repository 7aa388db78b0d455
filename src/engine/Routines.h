#pragma once
// The routines of every behaviour and the queues they wait in.

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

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
    size_t running() const { return live_; }

    // Errors a routine threw, for the log.
    std::vector<std::string> TakeErrors() { return std::move(errors_); }

private:
    struct Slot {
        Routine::Handle handle;
        Behaviour* owner = nullptr;
        std::string_view name;
        uint32_t serial = 0;
        bool running = false;
        bool stopRequested = false;
    };
    struct Timed {
        double due;
        uint64_t seq;
        uint32_t slot;
        uint32_t serial;
    };
    struct Waiting {
        uint32_t slot;
        uint32_t serial;
        long frame;
    };
    static bool Later(const Timed& a, const Timed& b) {
        return a.due > b.due || (a.due == b.due && a.seq > b.seq);
    }
    static bool Earlier(const Timed& a, const Timed& b) { return Later(b, a); }

    // Seconds waits are filed by due time in buckets of kBucketSeconds on a ring of kBuckets
    // (16 s of scaled time ahead); longer ones wait in a heap until the ring reaches them.
    static constexpr int64_t kBuckets = 4096;
    static constexpr double kBucketSeconds = 1.0 / 256;
    static int64_t BucketOf(double due) { return int64_t(due / kBucketSeconds); }
    void FileTimed(const Timed& t);
    void Place(int64_t bucket, const Timed& t);
    void CollectDue(double now);

    void Resume(uint32_t slot);
    void File(uint32_t slot);
    void Free(uint32_t slot);
    bool Current(uint32_t slot, uint32_t serial) const {
        return slots_[slot].handle && slots_[slot].serial == serial;
    }

    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    std::vector<std::vector<Timed>> ring_ = std::vector<std::vector<Timed>>(kBuckets);
    int64_t cursor_ = 0;      // every bucket before it has been emptied
    std::vector<Timed> far_;  // heap, earliest on top, of waits beyond the ring
    std::vector<Timed> due_;  // this pass's due waits, earliest first
    // Seconds waits of zero: filed at a clock that never goes back, so already in (due, seq)
    // order and kept out of the buckets.
    std::deque<Timed> ready_;
    std::vector<Waiting> nextFrame_, endOfFrame_, physics_, scratch_;
    uint64_t nextSeq_ = 0;
    size_t live_ = 0;
    double now_ = 0;
    long frame_ = 0;
    std::vector<std::string> errors_;
};
