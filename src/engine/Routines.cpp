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
    ++owner.routineCount_;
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
            if (!(p.seconds > 0)) {  // NaN included: no time to wait
                ready_.push_back({now_, nextSeq_++, index, s.serial});
                break;
            }
            FileTimed({now_ + p.seconds, nextSeq_++, index, s.serial});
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
    --s.owner->routineCount_;
    s.owner = nullptr;
    s.name = {};
    ++s.serial;
    --live_;
    free_.push_back(index);
}

void Routines::Stop(Behaviour& owner, std::string_view name) {
    int left = owner.routineCount_;
    for (uint32_t i = 0; i < slots_.size() && left > 0; ++i) {
        Slot& s = slots_[i];
        if (!s.handle || s.owner != &owner) continue;
        --left;
        if (!name.empty() && s.name != name) continue;
        if (s.running)
            s.stopRequested = true;  // freed when it next suspends
        else
            Free(i);
    }
}

bool Routines::HasAny(const Behaviour& owner) const {
    if (owner.routineCount_ == 0) return false;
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
    // Earliest first across the buckets and the zero waits, as if they were one queue. Only
    // what is due now takes part: routines filed while these resume wait for the next pass.
    CollectDue(now);
    size_t zeroWaits = ready_.size();
    size_t next = 0;
    while (next < due_.size() || zeroWaits > 0) {
        const bool ready =
            zeroWaits > 0 && (next == due_.size() || Earlier(ready_.front(), due_[next]));
        Timed top;
        if (ready) {
            top = ready_.front();
            ready_.pop_front();
            --zeroWaits;
        } else {
            top = due_[next++];
        }
        if (Current(top.slot, top.serial)) Resume(top.slot);
    }
    due_.clear();
}

void Routines::FileTimed(const Timed& t) {
    const int64_t bucket = std::max(BucketOf(t.due), cursor_);
    if (bucket < cursor_ + kBuckets) {
        Place(bucket, t);
    } else {
        far_.push_back(t);
        std::push_heap(far_.begin(), far_.end(), Later);
    }
}

void Routines::Place(int64_t bucket, const Timed& t) {
    // Kept in due order as filed. Dues within the slack of each other count as equal and
    // stay in filing order: the same wait filed in different frames differs only by rounding.
    std::vector<Timed>& waits = ring_[size_t(bucket % kBuckets)];
    waits.push_back(t);
    for (size_t i = waits.size() - 1; i > 0 && waits[i - 1].due > waits[i].due + kDueSlack; --i)
        std::swap(waits[i - 1], waits[i]);
}

void Routines::CollectDue(double now) {
    const double limit = now + kDueSlack;
    const int64_t end = std::max(BucketOf(limit), cursor_);
    // Far waits the ring now reaches move into their buckets first.
    while (!far_.empty() && BucketOf(far_.front().due) < end + kBuckets) {
        std::pop_heap(far_.begin(), far_.end(), Later);
        Timed t = far_.back();
        far_.pop_back();
        Place(std::max(BucketOf(t.due), cursor_), t);
    }
    // Buckets in time order, each in due order: the due waits come out earliest first.
    const bool lapped = end - cursor_ >= kBuckets;
    const int64_t last = lapped ? cursor_ + kBuckets - 1 : end;
    for (int64_t b = cursor_; b <= last; ++b) {
        std::vector<Timed>& waits = ring_[size_t(b % kBuckets)];
        if (waits.empty()) continue;
        size_t kept = 0;
        for (const Timed& t : waits) {
            if (t.due <= limit)
                due_.push_back(t);
            else
                waits[kept++] = t;
        }
        waits.resize(kept);
    }
    // A jump past the whole ring visited every bucket once, laps mixed: sort what came out.
    if (lapped) std::stable_sort(due_.begin(), due_.end(), Earlier);
    cursor_ = end;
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
